/*
 * Builds a factory that opens a shared library on first use and calls its entry point to make
 * windows. The paths are tried in order, and the file found is checked for damage before it is
 * loaded, since loading can already run its code. The resolved entry point is kept in state shared
 * by copies of the factory, so later calls skip the search.
 */
#include "ui/waveform_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>
#include <memory>

#include "ui/module_file_check.h"

namespace {

QStringList module_paths() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = QStringLiteral(PIK_WAVEFORM_MODULE_FILE);
    return {program.filePath(QStringLiteral(PIK_WAVEFORM_MODULE_DIR) + QLatin1Char('/') + file),
            program.filePath(file)};
}

CreateWaveformDisplay load(const QStringList& paths, QString& error) {
    // The first path that exists decides: if that file is damaged or will not load, the next path
    // is not tried.
    auto found = std::find_if(paths.begin(), paths.end(),
                              [](const QString& path) { return QFileInfo::exists(path); });
    if (found == paths.end()) {
        error = QStringLiteral("модуль не найден (%1)").arg(paths.join(QStringLiteral(", ")));
        return nullptr;
    }
    const QString path = QFileInfo(*found).absoluteFilePath();
    if (const QString reason = damaged_module_reason(path); !reason.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(path, reason);
        return nullptr;
    }
    // Destroying a QLibrary does not unload the library, so the returned pointer outlives this
    // local object.
    QLibrary module(path);
    if (!module.load()) {
        error = QStringLiteral("%1: не загружается: %2").arg(path, module.errorString());
        return nullptr;
    }
    auto create = reinterpret_cast<CreateWaveformDisplay>(module.resolve(kCreateWaveformDisplay));
    if (!create) {
        error = QStringLiteral("%1: нет точки входа %2")
                    .arg(path, QLatin1String(kCreateWaveformDisplay));
        module.unload();
    }
    return create;
}

}  // namespace

WaveformDisplayFactory waveform_module_factory() { return waveform_module_factory(module_paths()); }

WaveformDisplayFactory waveform_module_factory(const QStringList& paths) {
    // Once loaded the module stays: the windows it makes run its code.
    auto create = std::make_shared<CreateWaveformDisplay>(nullptr);
    return [paths, create](const std::string& separator,
                           QString& error) -> std::unique_ptr<WaveformDisplay> {
        // A failed load leaves the pointer null, so the next request searches and loads again.
        if (!*create) *create = load(paths, error);
        if (!*create) return nullptr;
        return std::unique_ptr<WaveformDisplay>((*create)(separator.c_str()));
    };
}
