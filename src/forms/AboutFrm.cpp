/*
 * Builds the about window as a modal form with a light blue, self-filled background and black
 * text. Its content is a fixed column of text labels, each centred horizontally at a set top.
 */
#include "forms/AboutFrm.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QLabel>

TAboutForm::TAboutForm(QWidget* parent)
    : TModalForm(parent, QStringLiteral("О программе"), 403, 329) {
    setObjectName(QStringLiteral("AboutForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(215, 235, 255));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // Without auto-fill the Window colour set above would not be painted behind the labels.
    setAutoFillBackground(true);
    setFont(PixelFont(QStringLiteral("Arial"), 12));

    // Each label sizes itself to its text and is centred in the window.
    auto label = [this](int top, int pixelHeight, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(PixelFont(QStringLiteral("Verdana"), pixelHeight));
        // The label must take its text's size before the move, or the centring would use a stale
        // width.
        l->adjustSize();
        l->move((width() - l->width()) / 2, top);
        return l;
    };
    Label1 = label(21, 13, QStringLiteral("Quadrela v1.2"));
    Label2 = label(45, 13, QStringLiteral("Игра-мозаика:"));
    Label8 = label(69, 13, QStringLiteral("собирание картинки из квадратиков."));
    // Label3 has no text; it keeps a slot in the column and is passed to LeaveOutOfTree.
    Label3 = label(101, 13, QString());
    LeaveOutOfTree(Label3);
    Label7 = label(133, 13, QStringLiteral("Разработка: проект Quadrela"));
    Label5 = label(157, 13, QStringLiteral("Почта: quadrela@example.org"));
    Label4 = label(181, 13, QStringLiteral("Сайт: quadrela.example.org"));
    // From here the lines use 12-pixel text at 20-pixel steps, against 13-pixel text above.
    Label9 = label(210, 12, QStringLiteral("Права на картинки, входящие в комплект программы,"));
    Label10 = label(230, 12, QStringLiteral("принадлежат проекту Quadrela: все они нарисованы"));
    Label11 = label(250, 12, QStringLiteral("программой проекта. Quadrela™. Все права защищены."));
    Label12 = label(270, 12, QStringLiteral("quadrela.example.org/pictures"));
    Label6 = label(296, 12, QStringLiteral("© 2026 Проект Quadrela"));
}
