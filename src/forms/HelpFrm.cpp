/*
 * Builds the help dialog: a close button and a read-only, word-wrapped text box filled from
 * kHelpLines, one array entry per line. The close button starts with the focus and has this form's
 * event filter on it. Up, Down, Page Up and Page Down pressed on the button move the focus into
 * the text and are re-sent there, so the text can be scrolled from the keyboard even though Tab
 * passes it by. Clicking the button ends the dialog as accepted.
 */
#include "forms/HelpFrm.h"

#include "forms/widgets/Appearance.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

// Trailing blanks belong to the text.
const char* const kHelpLines[56] = {
    "При запуске, программа автоматически начинает новую игру, ",
    "выбрав случайную картинку из списка.",
    "Для собирания картинки следует переставлять квадратики",
    "с помощью левой кнопки мышки.",
    "Наведите мышку на нужный квадрат и зажав левую кнопку,",
    "передвиньте выделенный квадрат на нужное место,",
    "после чего отпустите кнопку и передвинутый квадрат ",
    "займёт новое место, а квадрат находившийся на этом месте",
    "займет прежнее место передвинутого квадрата.",
    "На правой стороне окна находится панель меню.",
    "Вверху панели меню находится пример собираемой картинки.",
    "В секторе \"Движение ячеек\" находятся кнопки",
    "\"Вверх\", \"Вправо\", \"Вниз\" и \"Влево\",",
    "которые служат для передвижения картинки.",
    "Это сделано для того, чтобы Вы могли удобно передвинуть",
    "собранную часть картинки если Вы понимаете,",
    "что собрали её правильно, но немного не в том месте.",
    "Ниже находится окошко \"Показывать ячейки\",",
    "если оно отмечено галочкой, то это значит,",
    "что расстояние между ячейками будет видимым.",
    "Если галочки нет, то ячейки будут рисоваться рядом друг с ",
    "другом без промежутков.",
    "Если окно \"Показ. непр. ячейки\" (Показывать неправильные ",
    "ячейки) отмечено галочкой, то ячейки стоящие не на своём",
    "месте будут выделены красной рамкой.",
    "В секторе \"Статистика игры\", имеются датчик показывающий ",
    "на сколько процентов собрана картинка т.е. сколько",
    "процентов квадратиков находятся на своём месте,",
    "а также датчик \"Время игры\".",
    "Картинка считается собранной, если все квадратики",
    "находятся на своих местах.",
    "В нижней части меню игры, находятся кнопки переключения ",
    "размера окна, а также кнопки вызывающие окно справки и",
    "окно информации о программе.",
    "В любой момент Вы можете начать новую игру,",
    "для этого следует нажать соответствующую кнопку",
    "в верхней части меню.",
    "Перед началом новой игры Вам будет показано окно настроек ",
    "новой игры, в котором можно выбрать картинку из списка",
    "имеющихся, или добавить в список новую картинку",
    "нажав кнопку \"Добавить картинку\",",
    "а также выполнить другие настройки:",
    "параметры перемешивания картинки (от 0 до 70 процентов),",
    "количество ячеек по горизонтали и вертикали",
    "(от 2 до 10 ячеек).",
    "Таким образом можно регулировать сложность игры.",
    "Самая сложная игра:",
    "параметр перемешивания установленный на 0 процентов,",
    "а также 10 ячеек по горизонтали и 10 по вертикали.",
    "Самая лёгкая игра:",
    "параметр перемешивания установленный на 70 процентов,",
    "а также 2 ячейки по горизонтали и 2 по вертикали.",
    "После установки параметров новой игры,",
    "следует нажать кнопку \"Начать новую игру\".",
    "Для отмены новой игры и возвращения к текущей,",
    "следует нажать кнопку \"Отмена\".",
};

THelpForm::THelpForm(QWidget* parent) : TModalForm(parent, QStringLiteral("Справка"), 424, 332) {
    setObjectName(QStringLiteral("HelpForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(215, 235, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    // "Закрыть" comes first in the focus order; the text box is skipped by Tab.
    BtnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    BtnClose->setGeometry(8, 296, 75, 25);
    BtnClose->setFont(PixelFont(QStringLiteral("Verdana"), 13));
    // The button ends the dialog with the Accepted result.
    connect(BtnClose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 8, 409, 273);
    Memo1->setFont(PixelFont(QStringLiteral("Arial"), 13));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a click, or the key filter below, brings the focus into the text; Tab does not.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    QPalette memo = Memo1->palette();
    // A white page inside the light-blue window.
    memo.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memo);
    QStringList lines;
    // Each entry is decoded from UTF-8, since the strings are Cyrillic. Joining with '\n' makes
    // each entry a line of its own; wrapping at the widget's width can split a long one further.
    for (const char* line : kHelpLines)
        lines << QString::fromUtf8(line);
    Memo1->setPlainText(lines.join(u'\n'));
    // The text box is announced under the window's title, whatever the base constructor set it to.
    Memo1->setAccessibleName(windowTitle());
    // From the keyboard the text is read line by line with a cursor, as a reader follows it.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Arrow and page keys reach eventFilter below only while the button has the focus.
    BtnClose->installEventFilter(this);
    // The dialog opens with the focus on the button, so Enter or Space can close it at once.
    BtnClose->setFocus();
}

bool THelpForm::eventFilter(QObject* watched, QEvent* event) {
    // Tab passes the text by; the keys that move through a text, pressed on the button, bring the
    // focus into the text and move there, so that the text is reachable from the keyboard.
    if (watched == BtnClose && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The focus moves first, so the text box takes the key as the focused control.
            Memo1->setFocus(Qt::OtherFocusReason);
            // The same event is delivered at once, so the first press already moves the cursor in
            // the text rather than only moving the focus.
            QCoreApplication::sendEvent(Memo1, event);
            // Returning true keeps the button from also handling the key.
            return true;
        default:
            break;
        }
    }
    // Other keys, and events from any other object, go to the base class's filter unchanged.
    return TModalForm::eventFilter(watched, event);
}
