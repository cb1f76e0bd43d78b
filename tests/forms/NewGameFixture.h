#pragma once
// What the new-game dialog's tests share: a library of seven pictures (good, broken, gone, too
// thin) with the dialog opened on it at a chosen row, the preview as each row shows it, and the
// player's keys, clicks and answers to the open-picture dialog.

#include "MainFormFixture.h"

#include "forms/NewGameFrm.h"
#include "forms/Screen.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/FocusCues.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "pictures/QdrUtils.h"
#include "support/ScriptedRandom.h"
#include "writers/PictureWriters.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>

#include <set>

// The program's generator with its first draws scripted, the engine of a fixed seed after them,
// so that shuffles end as usual. Every re-seed and draw is logged in turn.
class TLoggedRandom : public TScriptedRandom {
  public:
    TLoggedRandom() : TScriptedRandom({}, 20240601) {}
    void Randomize() override {
        Log.push_back("seed");
        TScriptedRandom::Randomize();
    }
    uint32_t Random(uint32_t n) override {
        Log.push_back("draw of " + std::to_string(n));
        return TScriptedRandom::Random(n);
    }

    std::vector<std::string> Log;
};

// The result a modal loop would hand back once the dialog has closed.
inline int ClosingResult(const QDialog& dialog) {
    EXPECT_FALSE(dialog.isVisible()) << "the dialog is still open";
    return dialog.result() == QDialog::Accepted ? mrOk : mrCancel;
}

// A key pressed by the player on a control that has the focus.
// The previews it asks for are then read and shown.
inline void PressOn(QWidget* control, Qt::Key key, int times = 1) {
    control->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(control, key);
    WaitForPreviews();
}

inline void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
    WaitForPreviews();
}

inline QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The surface shows picture unscaled with its top-left corner at (x, y) and the button face
// everywhere else.
inline ::testing::AssertionResult ShowsAt(const TFastDIB& surface, const TFastDIB& picture, int x,
                                          int y) {
    for (int py = 0; py < surface.Height(); ++py)
        for (int px = 0; px < surface.Width(); ++px) {
            const bool inside =
                px >= x && py >= y && px < x + picture.Width() && py < y + picture.Height();
            const TColor expected = inside ? picture.Pixel(px - x, py - y) : clBtnFace;
            if (surface.Pixel(px, py) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << px << ", " << py << ") is " << surface.Pixel(px, py)
                       << ", expected " << expected << (inside ? " of the picture" : " (face)");
        }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Blank(const TFastDIB& surface) {
    return ShowsAt(surface, TFastDIB(), 0, 0);
}

// While a preview is read the wait cursor shows over the preview alone: the dialog and its other
// controls keep the arrow, and no cursor is laid over the whole application.
inline ::testing::AssertionResult WaitCursorOverThePreviewOnly(const TNewGameForm& form) {
    if (form.ImgPreview->cursor().shape() != Qt::WaitCursor)
        return ::testing::AssertionFailure() << "the preview shows no wait cursor";
    for (const QWidget* other :
         {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(form.LstBoxFiles),
          static_cast<const QWidget*>(form.BtnNewGame)})
        if (other->cursor().shape() != Qt::ArrowCursor)
            return ::testing::AssertionFailure()
                   << other->metaObject()->className() << " shows cursor "
                   << int(other->cursor().shape());
    if (QGuiApplication::overrideCursor())
        return ::testing::AssertionFailure() << "a cursor is laid over the whole application";
    return ::testing::AssertionSuccess();
}

// No wait cursor anywhere: the preview's own cursor is back.
inline ::testing::AssertionResult NoWaitCursor(const TNewGameForm& form) {
    if (form.ImgPreview->testAttribute(Qt::WA_SetCursor) ||
        form.ImgPreview->cursor().shape() != Qt::ArrowCursor)
        return ::testing::AssertionFailure()
               << "the preview shows cursor " << int(form.ImgPreview->cursor().shape());
    if (QGuiApplication::overrideCursor())
        return ::testing::AssertionFailure() << "a cursor is laid over the whole application";
    return ::testing::AssertionSuccess();
}

// An answer to the open-picture dialog: the player chooses path and closes it with result.
inline std::function<int(QDialog&)> FileDialogAnswer(const std::string& path, int result) {
    return [path, result](QDialog& d) {
        auto* files = dynamic_cast<TOpenPictureDialog*>(&d);
        EXPECT_NE(files, nullptr) << "not the open-picture dialog";
        if (!files)
            return mrCancel;
        files->selectFile(QString::fromStdString(path));
        EXPECT_EQ(files->FileName(), QString::fromStdString(path));
        return result;
    };
}

// --- The dialog on a library of its own ---

// The library's rows, in its order.
enum TRow { kAB, kBroken, kFit, kGone, kSmall, kTall, kThin };

class NewGameDialogTest : public ::testing::Test {
  protected:
    NewGameDialogTest()
        : Library({Dir.Write("a.b.jpg", EncodeJpeg(CellPicture(3, 2, 20, 20))),
                   Dir.Write("broken.jpg", std::string("this is no picture")),
                   Dir.Write("fit.bmp", EncodeBmp(FitPicture)), Dir / "gone.bmp",
                   Dir.Write("small.bmp", EncodeBmp(SmallPicture)),
                   Dir.Write("tall.bmp", EncodeBmp(CellPicture(1, 1, 300, 300))),
                   Dir.Write("thin.bmp", EncodeBmp(CellPicture(1, 1, 1000, 2)))}) {}

    // A dialog on library (the fixture's when none) whose random choice falls on row, once that
    // row's preview has been read and shown, or its error reported.
    std::unique_ptr<TNewGameForm> Open(uint32_t row, TPictureList* library = nullptr) {
        auto form = Opening(row, library);
        WaitForPreviews();
        return form;
    }
    // The same dialog as its construction leaves it, the row's preview read meanwhile through
    // reader (as it is when none).
    std::unique_ptr<TNewGameForm> Opening(uint32_t row, TPictureList* library = nullptr,
                                          TPictureReader reader = {}) {
        Random.Script = {row};
        TServices services = TestServices(Dialogs, library ? library : &Library, &Random);
        services.Reader = std::move(reader);
        return std::make_unique<TNewGameForm>(services);
    }

    // The preview of a row whose picture loads.
    ::testing::AssertionResult ShowsRow(const TNewGameForm& form, int row) const {
        const TFastDIB& surface = form.PreviewSurface();
        switch (row) {
        case kAB: {
            TDecodedPicture decoded;
            LoadPicture(Dir / "a.b.jpg", decoded);
            return ShowsAt(surface, decoded, 44, 35);
        }
        case kFit:
            return ShowsAt(surface, FitPicture, 0, 5);
        case kSmall:
            return ShowsAt(surface, SmallPicture, 24, 30);
        case kTall:
            // One colour shrunk to the preview's height stays that colour.
            return ShowsAt(surface, CellPicture(1, 1, 111, 111), 18, 0);
        default:
            return ::testing::AssertionFailure() << "row " << row << " shows no picture";
        }
    }

    // The standard error box of a row whose picture fails.
    QString ErrorOf(int row) const {
        switch (row) {
        case kBroken:
            return QStringLiteral("JPEG error #52.");
        case kGone:
            return QStringLiteral("Cannot open file %1.")
                .arg(QString::fromStdString(Dir / "gone.bmp"));
        case kThin:
            return QStringLiteral("Division by zero.");
        default:
            return QString();
        }
    }

    void ExpectOneErrorBox(const QString& text) {
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Text, text);
        EXPECT_EQ(Dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
        EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Error);
        Dialogs.Messages.clear();
    }

    static void ExpectPanels(const TNewGameForm& form, const char* percent, const char* cols,
                             const char* rows) {
        EXPECT_EQ(form.PnlPercent->Caption(), QString::fromUtf8(percent));
        EXPECT_EQ(form.PnlColCount->Caption(), QString::fromUtf8(cols));
        EXPECT_EQ(form.PnlRowCount->Caption(), QString::fromUtf8(rows));
    }

    const TFastDIB FitPicture = CellPicture(2, 2, 74, 50);
    const TFastDIB SmallPicture = CellPicture(2, 1, 50, 50);
    TTempDir Dir;
    TTestLibrary Library;
    TRecordingDialogs Dialogs;
    TLoggedRandom Random;
};
