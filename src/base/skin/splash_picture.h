#pragma once

#include <QImage>

// The splash picture (500x375) and the stage indicator strip (200x40) drawn over it.
QImage PaintSplashPicture();
QImage PaintStageIndicator();

// The part of the splash picture the about box shows: (0,44) to (500,226).
QImage CutAboutPicture(const QImage& splash);
