// The open-picture dialog: its file types, the completions of a typed name, its size on opening
// and on a small screen, the settings it leaves behind, and the preview beside the file list.

#include "FormsFixture.h"

#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "support/SettingsScope.h"
#include "writers/PictureWriters.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

// Handles what is posted now and, for a few rounds, what that posts in turn (queued calls).
void HandlePostedEvents() {
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Every part of Qt's own dialog that the dialog reaches into is there on this Qt: one renamed or
// gone would take its feature away without a word (the file types' texts, the preview's column,
// the completions, the fitted columns and places, the cleared name).
TEST(NewGameOpenPictureDialog, FindsEveryPartOfQtsDialogItReachesInto) {
    using TQtPart = TOpenPictureDialog::TQtPart;
    TOpenPictureDialog dialog(TestServices());
    for (int i = 0; i < int(TQtPart::Count); ++i) {
        const auto part = TQtPart(i);
        const auto named = std::find_if(
            TOpenPictureDialog::QtParts().begin(), TOpenPictureDialog::QtParts().end(),
            [part](const TOpenPictureDialog::TQtPartName& p) { return p.Part == part; });
        ASSERT_NE(named, TOpenPictureDialog::QtParts().end()) << "part " << i << " has no name";
        EXPECT_NE(dialog.FindQtPart(part), nullptr) << named->Name << " is missing";
    }
    // The preview's column goes into the dialog's own layout, and the places are fitted beside
    // the files in the splitter.
    EXPECT_EQ(dialog.FindQtPart(TQtPart::Layout), static_cast<QObject*>(dialog.layout()));
    const auto* splitter = dialog.QtPart<QSplitter>(TQtPart::Splitter);
    ASSERT_NE(splitter, nullptr);
    EXPECT_GE(splitter->count(), 2);
    EXPECT_NE(dialog.CompletionPopup(), nullptr) << "the name field completes nothing";
}

TEST(NewGameOpenPictureDialog, OffersTheFiveFileTypesFirstOneSelected) {
    TOpenPictureDialog dialog(TestServices());
    const QStringList texts = {"All (*.dib;*.jpg;*.jpeg;*.bmp)",
                               "Device Independent Bitmap (*.dib)", "JPEG Image File (*.jpg)",
                               "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"};
    EXPECT_EQ(TOpenPictureDialog::FilterTexts(), texts);
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    EXPECT_EQ(shown, texts);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(dialog.selectedNameFilter(), texts[0]);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    ASSERT_NE(dialog.PreviewPane(), nullptr);
}

// The names the dialog's file list shows in its current folder, once it has read the folder.
std::set<QString> ListedNames(const QFileDialog& dialog, const std::set<QString>& expected) {
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("(no file list)")};
    std::set<QString> names;
    // A list that never matches is reported by the caller's comparison.
    (void)QTest::qWaitFor(
        [&] {
            names.clear();
            const QAbstractItemModel* model = view->model();
            for (int i = 0; i < model->rowCount(view->rootIndex()); ++i)
                names.insert(model->index(i, 0, view->rootIndex()).data().toString());
            return names == expected;
        },
        5000);
    return names;
}

// The list of completions of the typed name while the dialog reads the folders typed: none opens
// empty, and none stays on the screen once the dialog has closed.
TEST(NewGameOpenPictureDialog, NoCompletionListOpensEmptyOrOutlivesTheDialog) {
    // Names the test's keys can type.
    TTempDir dir;
    const std::string picture = dir.Write("sunset.jpg", std::string("x"));
    dir.Write("sea.bmp", std::string("x"));
    dir.Write("notes/notes.txt", std::string("x"));
    const struct {
        const char* Name;
        std::string Typed;
        bool Enter;
    } cases[] = {
        {"a picture's full path and Enter", picture, true},
        {"the start of a picture's name", dir / "s", false},
        {"a folder's path", dir / "notes/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TOpenPictureDialog dialog(TestServices());
        // The folders the dialog's reading thread has read.
        QStringList read;
        auto* files = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        QObject::connect(files, &QFileSystemModel::directoryLoaded,
                         [&](const QString& folder) { read << QDir::cleanPath(folder); });
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QWidget* popup = dialog.CompletionPopup();
        ASSERT_NE(popup, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QString::fromStdString(c.Typed));
        if (c.Enter) {
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
            EXPECT_EQ(dialog.FileName(), QString::fromStdString(picture));
        }
        // The folder typed is read in the meantime; what its reading posted is handled.
        const QString typed = QFileInfo(QString::fromStdString(c.Typed)).path();
        ASSERT_TRUE(QTest::qWaitFor([&] { return read.contains(QDir::cleanPath(typed)); }, 5000))
            << typed.toStdString();
        HandlePostedEvents();
        auto* list = qobject_cast<QAbstractItemView*>(popup);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(popup->isVisible() && list->model()->rowCount() == 0)
            << "an empty completion list is open";
        if (!c.Enter)
            dialog.reject();
        HandlePostedEvents();
        EXPECT_FALSE(popup->isVisible()) << "the completion list outlived the dialog";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST(NewGameOpenPictureDialog, FileTypesMatchNamesInAnyLetterCase) {
    TTempDir dir;
    for (const char* name :
         {"PHOTO.JPG", "b.Bmp", "c.dib", "d.jpeg", "e.jpg", "notes.txt", "photo.png", "f.jpg.txt"})
        dir.Write(name, std::string("x"));
    TOpenPictureDialog dialog(TestServices());
    dialog.setDirectory(QString::fromStdString(dir.Path()));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    const std::set<QString> all = {"PHOTO.JPG", "b.Bmp", "c.dib", "d.jpeg", "e.jpg"};
    EXPECT_EQ(ListedNames(dialog, all), all);

    // The player picks "JPEG Image File (*.jpg)", third in the list.
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(types->currentIndex(), 2);
    const std::set<QString> jpg = {"PHOTO.JPG", "e.jpg"};
    EXPECT_EQ(ListedNames(dialog, jpg), jpg);
}

// The dialog opens wide enough that nothing it lists is cut: the places, the name, size and type
// of every entry, and the preview beside them.
TEST(NewGameOpenPictureDialog, OpensWideEnoughForItsPlacesColumnsAndPreview) {
    TTempDir dir;
    dir.Write("Закат над озером.jpg", std::string(921000, 'x'));
    dir.Write("Коралловый риф.bmp", std::string(3240054, 'x'));
    dir.Write("Ночной город.dib", std::string(54, 'x'));
    dir.MakeFolder("Мои картинки");
    TOpenPictureDialog dialog(TestServices());
    dialog.setDirectory(QString::fromStdString(dir.Path()));
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(details, nullptr);
    ASSERT_NE(places, nullptr);
    ASSERT_TRUE(details->isVisible()) << "the dialog opens in its detail view";
    const QAbstractItemModel* model = details->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(details->rootIndex()) == 4; }, 5000));
    // Every entry's size and type have been read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < 4; ++row)
                if (model->index(row, 2, details->rootIndex()).data().toString().isEmpty())
                    return false;
            return true;
        },
        5000));
    // The columns are fitted once more after the last entry's details.
    HandlePostedEvents();

    for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        SCOPED_TRACE(place.data().toString().toStdString());
        EXPECT_LE(places->sizeHintForIndex(place).width(), places->viewport()->width());
    }

    const QHeaderView* header = details->header();
    const char* const names[] = {"name", "size", "type", "date"};
    ASSERT_EQ(header->count(), 4);
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(names[column]);
        EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column));
        for (int row = 0; row < 4; ++row) {
            const QModelIndex entry = model->index(row, column, details->rootIndex());
            EXPECT_LE(details->sizeHintForIndex(entry).width(), header->sectionSize(column))
                << entry.data().toString().toStdString();
        }
        // The column lies inside the visible width of the list.
        EXPECT_GE(header->sectionViewportPosition(column), 0);
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  details->viewport()->width());
    }

    const QWidget* preview = dialog.PreviewPane();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->visibleRegion().boundingRect(), preview->rect());
    EXPECT_TRUE(dialog.rect().contains(QRect(preview->mapTo(&dialog, QPoint()), preview->size())));
}

TEST(NewGameOpenPictureDialog, ShowsSizesAndDatesInRussian) {
    struct TCase {
        const char* Name;
        size_t Bytes;
        const char* Size;
    };
    const TCase cases[] = {{"Ночной город.dib", 54, "54 байт"},
                           {"Витраж.bmp", 4608, "4,50 КБ"},
                           {"Закат над озером.jpg", 921000, "899,41 КБ"},
                           {"Коралловый риф.bmp", 3240054, "3,09 МБ"}};
    TTempDir dir;
    for (const TCase& c : cases)
        dir.Write(c.Name, std::string(c.Bytes, 'x'));
    TOpenPictureDialog dialog(TestServices());
    dialog.setDirectory(QString::fromStdString(dir.Path()));
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    const QAbstractItemModel* model = details->model();
    const int count = int(std::size(cases));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->rowCount(details->rootIndex()) == count; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < count; ++row)
                if (model->index(row, 3, details->rootIndex()).data().toString().isEmpty())
                    return false;
            return true;
        },
        5000));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QModelIndexList found =
            model->match(model->index(0, 0, details->rootIndex()), Qt::DisplayRole,
                         QString::fromUtf8(c.Name), 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const int row = found[0].row();
        const QFileInfo file(QDir(QString::fromStdString(dir.Path())), QString::fromUtf8(c.Name));
        const QString size = model->index(row, 1, details->rootIndex()).data().toString();
        const QString date = model->index(row, 3, details->rootIndex()).data().toString();
        EXPECT_EQ(size.toStdString(), c.Size);
        // "17.12.2026 17:33", not "17 Dec 2026 17:33".
        EXPECT_EQ(date.toStdString(),
                  russian.toString(file.lastModified(), QLocale::ShortFormat).toStdString());
        for (QChar ch : date)
            EXPECT_FALSE((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'))
                << date.toStdString();
    }
}

// On a small screen the dialog keeps within it.
TEST(NewGameOpenPictureDialog, KeepsWithinASmallScreen) {
    const TScreenOfSize screen(QSize(800, 600));
    TServices services = TestServices();
    services.Screen = &screen;
    TOpenPictureDialog dialog(services);
    EXPECT_LE(dialog.width(), 800);
    EXPECT_LE(dialog.height(), 600);
}

// The game keeps nothing between runs, and Qt's file dialog, which would store its last folder,
// history and column widths in the user's settings and restore them at the next opening, keeps
// nothing either.
TEST(NewGameOpenPictureDialog, LeavesNoSettingsBehind) {
    TTempDir dir;
    dir.Write("a.jpg", std::string("x"));
    {
        TOpenPictureDialog dialog(TestServices());
        dialog.setDirectory(QString::fromStdString(dir.Path()));
        dialog.show();
        ASSERT_EQ(ListedNames(dialog, {"a.jpg"}), std::set<QString>{"a.jpg"});
        dialog.reject();
    }
    const QSettings qtSettings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_EQ(qtSettings.allKeys(), QStringList());
}

// The pane is drawn inside the handlers' guard: when not even its surface can be had (here the
// picture-size cap lies below the pane's size), the standard error box says so, nothing crosses
// the event loop and the dialog goes on, previewing the next choice once there is room again.
TEST(NewGameOpenPictureDialog, APaneThatCannotBeDrawnIsReportedAndTheDialogGoesOn) {
    TTempDir dir;
    const QString file =
        QString::fromStdString(dir.Write("cells.bmp", EncodeBmp(CellPicture(2, 2, 20, 20))));
    TRecordingDialogs dialogs;
    TCoreSettingsScope settings;
    settings.SetMaxDibPixels(100);
    const QString refused = ErrorBoxText(QString::fromStdString(PictureSizeRefusal(178, 133)));

    std::unique_ptr<TOpenPictureDialog> dialog;
    ASSERT_NO_THROW(dialog = std::make_unique<TOpenPictureDialog>(TestServices(dialogs)));
    ASSERT_NO_THROW(emit dialog->currentChanged(file));
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    for (const TShownMessage& message : dialogs.Messages) {
        EXPECT_EQ(message.Text, refused);
        EXPECT_EQ(message.Caption, QStringLiteral("Quadrela"));
        EXPECT_EQ(message.Icon, TMsgIcon::Error);
    }

    settings.SetMaxDibPixels(kMaxDibPixels);
    emit dialog->currentChanged(file);
    WaitForPreviews();
    EXPECT_EQ(dialogs.Messages.size(), 2u);
    // 40 x 40 pixels centred in the 178 x 133 inside the pane's frame.
    const QImage pane = SurfaceImage(dialog->PreviewImage()->Surface());
    EXPECT_EQ(pane.pixel(75, 52), ToQColor(CellColour(0, 0)).rgb());
    EXPECT_EQ(pane.pixel(105, 82), ToQColor(CellColour(1, 1)).rgb());
}

} // namespace
