// The program's icon as the window library embeds it: every size of the theme at its own size,
// with the transparent corners of its rounded board.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

TEST(IconTest, EverySizeIsEmbeddedAtItsSize) {
    // The resources live in a static library, which registers them only when asked.
    Q_INIT_RESOURCE(quadrela);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QStringLiteral(":/icons/quadrela-%1.png").arg(size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}
