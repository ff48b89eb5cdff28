#pragma once
// The program's icon, drawn from the title scene's pictures: the barn under
// its sky strip on the field, with the pig in front.
#include <QImage>

// size × size pixels; a missing picture is left out.
QImage DrawGameIcon(const QImage& barn, const QImage& pig, int size);
