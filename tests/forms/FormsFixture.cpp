#include "FormsFixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

int TRecordingDialogs::ShowModal(QDialog& dialog) {
    return OnModal ? OnModal(dialog) : mrCancel;
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (QApplication::activeWindow() != &window)
        QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
}

TColor CellColour(int c, int r) {
    return RGBColor(uint8_t(20 + c * 23), uint8_t(30 + r * 21), 90);
}

TFastDIB CellPicture(int cols, int rows, int cellW, int cellH) {
    TFastDIB dib;
    dib.SetSize(cols * cellW, rows * cellH, 24);
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            dib.SetPixel(x, y, CellColour(x / cellW, y / cellH));
    return dib;
}
