#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class TRegObject;

// How the background picture covers the client area; the numbers are the stored "Mode" values.
enum class BackgroundMode { Tile = 0, Stretch = 1, Center = 2, None = 3 };

// An unknown stored number reads as no picture.
BackgroundMode BackgroundModeFromSetting(int value);

// Where the picture goes for the mode: one rectangle per copy (tile: enough copies at the
// picture's own size from the top-left corner to cover the area; centre: one copy centred with
// whole-number halves; stretch: the whole area; none or an empty picture: nothing).
QList<QRect> PlaceBackground(BackgroundMode mode, const QSize& client, const QSize& picture);

// The stored background: "Color" (0x00BBGGRR), "Picture" and "Mode" of Preferences/Background.
struct BackgroundSettings
{
    QColor color;
    QString picture;
    BackgroundMode mode = BackgroundMode::Center;
};

BackgroundSettings ReadBackgroundSettings(const TRegObject& settings);
void StoreBackgroundMode(TRegObject& settings, BackgroundMode mode);
void StoreBackgroundColor(TRegObject& settings, const QColor& color);
void StoreBackgroundPicture(TRegObject& settings, const QString& path);

// Colours are stored as 0x00BBGGRR integers.
QColor ColorFromSetting(int value);
int ColorToSetting(const QColor& color);
