// The standard error box: its text rule, and the guard that shows it for every handler.

#include "FormsFixture.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

// ErrorBoxText adds a full stop only when the last character sorts after '.', so a Cyrillic final
// letter gets one just as a Latin one does, and an empty message stays empty.
TEST(ErrorBoxText, AFullStopFollowsTextsEndingAboveIt) {
    struct TCase {
        QString Message;
        QString Shown;
    };
    const TCase cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abc.")},
        {QStringLiteral("abc."), QStringLiteral("abc.")},
        {QStringLiteral("Ошибка"), QStringLiteral("Ошибка.")},
        {QStringLiteral("JPEG error #52"), QStringLiteral("JPEG error #52.")},
        // "!" (0x21), "-" (0x2D), ")" and a blank come before ".", "/" (0x2F) after it.
        {QStringLiteral("x!"), QStringLiteral("x!")},
        {QStringLiteral("a-"), QStringLiteral("a-")},
        {QStringLiteral("(a)"), QStringLiteral("(a)")},
        {QStringLiteral("a "), QStringLiteral("a ")},
        {QStringLiteral("a/"), QStringLiteral("a/.")},
        {QStringLiteral("Cannot open file /tmp/x.jpg"),
         QStringLiteral("Cannot open file /tmp/x.jpg.")},
        {QString(), QString()},
    };
    // Streaming the message into the failure names the case that broke, since the table's rows
    // share one assertion.
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorBoxText(c.Message), c.Shown) << c.Message.toStdString();
}

// Guarded catches the exception the handler throws and shows its text once, with the stop added,
// the program's caption and the error icon.
TEST(Guarded, AnEscapingErrorIsShownOnceAndTheProgramGoesOn) {
    TRecordingDialogs dialogs;
    QWidget parent;
    Guarded(dialogs, &parent, [] { throw std::runtime_error("Division by zero"); });
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Division by zero."));
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
    EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);

    // A second guarded call with a handler that returns normally must run it and add no box, which
    // shows that the first failure left nothing behind.
    bool ran = false;
    Guarded(dialogs, &parent, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST(ErrorBox, StandsCentredOverTheWindowItBelongsToOrElseTheMainWindow) {
    struct TCase {
        const char* Name;
        bool DialogShown;
        bool OverDialog;
    };
    // A dialog that raises an error while it is being made is not on screen yet.
    const TCase cases[] = {{"dialog not shown yet", false, false}, {"dialog shown", true, true}};
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    main.setGeometry(420, 260, 700, 500);
    main.show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QDialog dialog(&main);
        dialog.resize(300, 200);
        if (c.DialogShown) {
            dialog.move(40, 30);
            dialog.show();
        }
        QPoint boxCentre;
        // ShowErrorBox blocks in the box's modal loop, so this zero-delay timer is queued first
        // and runs inside that loop. It records the box's centre and closes it with done(0) so the
        // call returns.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxCentre = box->geometry().center();
                box->done(0);
            }
        });
        ShowErrorBox(RealDialogs(), &dialog, std::runtime_error("Cannot open file"));
        // An unshown dialog has no place on screen yet, so the box is expected over the main
        // window instead.
        const QWidget& owner = c.OverDialog ? static_cast<QWidget&>(dialog) : main;
        const QPoint centre = owner.geometry().center();
        // Two pixels of Manhattan distance allow for rounding when the box is centred.
        EXPECT_LE((boxCentre - centre).manhattanLength(), 2)
            << boxCentre.x() << "," << boxCentre.y() << " over " << centre.x() << "," << centre.y();
    }
}

} // namespace
