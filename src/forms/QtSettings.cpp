#include "forms/QtSettings.h"

#include <QSettings>

void KeepNoSettings() {
    // No file can ever be opened below /dev/null, also not by root, so reads find nothing and
    // writes are dropped.
    const QString nowhere = QStringLiteral("/dev/null");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
        QSettings::setPath(format, QSettings::SystemScope, nowhere);
    }
}
