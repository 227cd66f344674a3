#include "ui/waveform_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

QStringList module_paths() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = QStringLiteral(PIK_WAVEFORM_MODULE_FILE);
    return {program.filePath(QStringLiteral(PIK_WAVEFORM_MODULE_DIR) + QLatin1Char('/') + file),
            program.filePath(file)};
}

}  // namespace

WaveformDisplayFactory waveform_module_factory() {
    return [](const std::string& separator, QString& error) -> std::unique_ptr<WaveformDisplay> {
        // Once loaded the module stays: the windows it makes run its code.
        static CreateWaveformDisplay create = nullptr;
        QStringList reasons;
        for (const QString& path : module_paths()) {
            if (create) break;
            QLibrary module(path);
            create =
                reinterpret_cast<CreateWaveformDisplay>(module.resolve(kCreateWaveformDisplay));
            if (!create) reasons << module.errorString();
        }
        if (!create) {
            error = reasons.join(QStringLiteral("; "));
            return nullptr;
        }
        return std::unique_ptr<WaveformDisplay>(create(separator.c_str()));
    };
}
