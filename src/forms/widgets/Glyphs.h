#pragma once
// The pictures of the tool buttons and of the small arrow buttons, drawn by code.

#include <QIcon>

enum class TArrow { Left, Up, Right, Down };

QIcon BigWindowGlyph();
QIcon SmallWindowGlyph();
QIcon HelpGlyph();
QIcon AboutGlyph();
// A red arrow, with a grey one of the same shape for the disabled look.
QIcon ArrowGlyph(TArrow direction);
