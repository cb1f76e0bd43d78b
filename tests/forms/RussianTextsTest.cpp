// Qt's own texts, as the player meets them: the open-picture dialog (title, labels, buttons, hints,
// context menus) and the context menu of the help text speak Russian like the rest of the game.

#include "FormsFixture.h"

#include "forms/HelpFrm.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Texts as UTF-8, so that a failure shows them as they read.
std::string Utf8(const QString& s) {
    return s.toStdString();
}
std::vector<std::string> Utf8(const QStringList& list) {
    std::vector<std::string> texts;
    for (const QString& s : list)
        texts.push_back(s.toStdString());
    return texts;
}
using TTexts = std::vector<std::string>;

// The texts of the context menu that a right click at pos of the view's viewport opens, without
// their shortcuts; the menu is read and closed while it is open.
QStringList ContextMenuTexts(QAbstractScrollArea* view, QPoint pos) {
    QStringList texts = {QStringLiteral("(no menu opened)")};
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        texts.clear();
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        menu->close();
        reader.stop();
    });
    reader.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    // A menu that opened and closed again has left its texts; one that never opened is reported
    // by the caller's comparison.
    (void)QTest::qWaitFor([&] { return !reader.isActive(); }, 2000);
    reader.stop();
    return texts;
}

// A folder with pictures (their extensions in any letter case) and a sub-folder in it, shown in
// the dialog's detail view.
struct TShownFolder {
    TTempDir Dir;
    TOpenPictureDialog Dialog{TestServices()};
    static constexpr int kEntries = 5;

    TShownFolder() {
        Dir.Write("Закат над озером.jpg", std::string(5000, 'x'));
        for (const char* name : {"B.JPEG", "c.Bmp", "D.DIB"})
            Dir.Write(name, std::string("x"));
        Dir.Write("Подпапка/Маяк.jpg", std::string("x"));
        Dialog.setDirectory(QString::fromStdString(Dir.Path()));
        Dialog.show();
    }
    QTreeView* Details() const { return Dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }
    // Waits until the folder's two entries are listed.
    bool Listed() const {
        const QTreeView* view = Details();
        return view &&
               QTest::qWaitFor(
                   [&] { return view->model()->rowCount(view->rootIndex()) == kEntries; }, 5000);
    }
};

TEST(RussianTextsTest, TheOpenPictureDialogsTitleLabelsButtonsAndHints) {
    TShownFolder shown;
    const TOpenPictureDialog& dialog = shown.Dialog;
    EXPECT_EQ(Utf8(dialog.windowTitle()), "Открыть");

    const struct {
        const char* Name;
        const char* Text; // on a label or a button
        const char* Hint;
    } controls[] = {
        {"lookInLabel", "Перейти к:", ""},         {"fileNameLabel", "&Имя файла:", ""},
        {"fileTypeLabel", "Типы файлов:", ""},     {"backButton", "", "Назад"},
        {"forwardButton", "", "Вперёд"},           {"toParentButton", "", "Родительский каталог"},
        {"newFolderButton", "", "Создать папку"},  {"listModeButton", "", "Список"},
        {"detailModeButton", "", "Подробный вид"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Name);
        const auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(control, nullptr);
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        EXPECT_EQ(Utf8(text), c.Text);
        EXPECT_EQ(Utf8(control->toolTip()), c.Hint);
    }

    // "Open" and the standard "Cancel".
    const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (const QAbstractButton* b : buttons->buttons())
        texts << b->text();
    texts.sort();
    EXPECT_EQ(Utf8(texts), (TTexts{"&Открыть", "Отмена"}));

    ASSERT_NE(shown.Details(), nullptr);
    QStringList headers;
    const QAbstractItemModel* model = shown.Details()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(Utf8(headers), (TTexts{"Имя", "Размер", "Тип", "Дата изменения"}));

    // The type column names the folder and the picture in Russian too.
    ASSERT_TRUE(shown.Listed());
    const QModelIndex root = shown.Details()->rootIndex();
    std::map<std::string, std::string> types;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            types.clear();
            for (int row = 0; row < model->rowCount(root); ++row)
                types[Utf8(model->index(row, 0, root).data().toString())] =
                    Utf8(model->index(row, 2, root).data().toString());
            return types.size() == TShownFolder::kEntries &&
                   std::all_of(types.begin(), types.end(),
                               [](const auto& entry) { return !entry.second.empty(); });
        },
        5000));
    EXPECT_EQ(types,
              (std::map<std::string, std::string>{{"Закат над озером.jpg", "Изображение JPEG"},
                                                  {"B.JPEG", "Изображение JPEG"},
                                                  {"c.Bmp", "Изображение BMP"},
                                                  {"D.DIB", "Изображение DIB"},
                                                  {"Подпапка", "Папка"}}));
}

TEST(RussianTextsTest, TheOpenPictureDialogsContextMenus) {
    TShownFolder shown;
    ASSERT_TRUE(shown.Listed());
    QTreeView* details = shown.Details();
    const QModelIndex first = details->model()->index(0, 0, details->rootIndex());
    const QPoint onAFile = details->visualRect(first).center();
    const QPoint belowTheFiles(onAFile.x(), details->viewport()->height() - 5);
    auto* places = shown.Dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    const QPoint onAPlace = places->visualRect(places->model()->index(0, 0)).center();

    const struct {
        const char* Where;
        QAbstractScrollArea* View;
        QPoint Pos;
        TTexts Texts;
    } menus[] = {
        {"on a file",
         details,
         onAFile,
         {"&Переименовать", "&Удалить", "Показать ск&рытые файлы", "&Новая папка"}},
        {"below the files", details, belowTheFiles, {"Показать ск&рытые файлы", "&Новая папка"}},
        {"on a place", places, onAPlace, {"Удалить"}},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.Where);
        EXPECT_EQ(Utf8(ContextMenuTexts(m.View, m.Pos)), m.Texts);
    }

    // The header's menu chooses the columns shown.
    QStringList columns;
    for (const QAction* a : details->header()->actions())
        columns << a->text();
    EXPECT_EQ(Utf8(columns),
              (TTexts{"Показать Размер", "Показать Тип", "Показать Дата изменения"}));
}

TEST(RussianTextsTest, TheHelpTextsContextMenu) {
    THelpForm help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    // The text is read-only: copy and select all, nothing that would change it.
    EXPECT_EQ(Utf8(ContextMenuTexts(help.Memo1, QPoint(20, 20))),
              (TTexts{"&Копировать", "Выделить всё"}));
}

} // namespace
