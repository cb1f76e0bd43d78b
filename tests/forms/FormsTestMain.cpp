// Widget tests need an application object; they run on Qt's offscreen platform unless told
// otherwise.

#include "forms/QtSettings.h"
#include "forms/QtTranslation.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrela"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // As the game does: Qt's own texts in Russian (RussianTextsTest checks that they are).
    InstallQtTranslation();
    // As the game does: Qt's own widgets keep nothing between runs.
    KeepNoSettings();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
