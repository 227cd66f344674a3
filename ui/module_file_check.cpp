/*
 * Looks for a reason not to load a library file and returns it as text, empty if none is found.
 * Checks on the file itself come first; on Linux the file is then mapped and its ELF header,
 * segments and section table are compared with its size. Elsewhere a file that can be opened
 * passes.
 */
#include "ui/module_file_check.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

#ifdef Q_OS_LINUX
#include <elf.h>
#endif

namespace {

#ifdef Q_OS_LINUX
#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#else
constexpr int kMachine = EM_NONE;  // not checked
#endif
using Header = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using Segment = std::conditional_t<sizeof(void*) == 8, Elf64_Phdr, Elf32_Phdr>;
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Copies the value out, since an offset taken from a file need not be aligned for T. The caller
// must make sure that the whole value lies within the mapping.
template <class T>
T read_at(const uchar* bytes, quint64 offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

QString check_elf(const uchar* bytes, quint64 size) {
    const QString notLibrary = QStringLiteral("не библиотека: нет заголовка ELF");
    // The size is tested first, so that neither the magic bytes nor the header are read past the
    // end of a short file.
    if (size < sizeof(Header) || std::memcmp(bytes, ELFMAG, SELFMAG) != 0) return notLibrary;
    const auto header = read_at<Header>(bytes, 0);
    if (header.e_ident[EI_CLASS] != kClass || (kMachine != EM_NONE && header.e_machine != kMachine))
        return QStringLiteral("библиотека для другой архитектуры процессора");
    if (header.e_type != ET_DYN) return QStringLiteral("не разделяемая библиотека");
    const auto truncated = [size](quint64 needed) {
        return QStringLiteral("файл обрезан: %1 байт из не менее чем %2").arg(size).arg(needed);
    };
    const quint64 segmentsEnd = header.e_phoff + quint64(header.e_phnum) * header.e_phentsize;
    // The loop below steps by sizeof(Segment), so a table with entries of another size is refused.
    if (header.e_phentsize != sizeof(Segment) || segmentsEnd > size) return truncated(segmentsEnd);
    quint64 needed = 0;
    for (unsigned k = 0; k < header.e_phnum; ++k) {
        const auto segment = read_at<Segment>(bytes, header.e_phoff + k * sizeof(Segment));
        // Only PT_LOAD segments are mapped, and only their bytes in the file count, not their size
        // in memory. A segment at offset 4096 with 1000 bytes in the file needs 5096, so a file of
        // 5000 is reported as cut short.
        if (segment.p_type == PT_LOAD)
            needed = std::max<quint64>(needed, segment.p_offset + segment.p_filesz);
    }
    // An offset of 0 means that there is no section table. Linkers usually put it at the end, so
    // it also shows a cut that spares the segments.
    if (header.e_shoff != 0)
        needed = std::max<quint64>(needed,
                                   header.e_shoff + quint64(header.e_shnum) * header.e_shentsize);
    if (needed > size) return truncated(needed);
    return {};
}
#endif

}  // namespace

QString damaged_module_reason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("файл не найден");
    if (!info.isFile()) return QStringLiteral("не обычный файл");
    // Told apart here because an empty file has nothing to map.
    if (info.size() == 0) return QStringLiteral("файл пуст");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
#ifdef Q_OS_LINUX
    const quint64 size = quint64(file.size());
    const uchar* bytes = file.map(0, file.size());
    if (!bytes) return file.errorString();
    const QString reason = check_elf(bytes, size);
    file.unmap(const_cast<uchar*>(bytes));
    return reason;
#else
    return {};
#endif
}
