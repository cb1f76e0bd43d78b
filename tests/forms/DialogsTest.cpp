// The standard error box: its text rule, and the guard that shows it for every handler.

#include "FormsFixture.h"

#include <QWidget>

#include <stdexcept>

namespace {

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
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorBoxText(c.Message), c.Shown) << c.Message.toStdString();
}

TEST(Guarded, AnEscapingErrorIsShownOnceAndTheProgramGoesOn) {
    TRecordingDialogs dialogs;
    QWidget parent;
    Guarded(&parent, [] { throw std::runtime_error("Division by zero"); });
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Division by zero."));
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Quadrela"));
    EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);

    bool ran = false;
    Guarded(&parent, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}

} // namespace
