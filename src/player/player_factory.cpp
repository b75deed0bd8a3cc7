/*
 * Builds the player controller from the settings and hands it the session bus and its own desktop
 * launcher.
 */
#include "player/player_factory.h"

#include "base/settings/reg_object.h"
#include "player/desktop_association_launcher.h"
#include "player/winamp_object.h"

std::unique_ptr<PlayerControl> CreatePlayerControl(const TRegObject& settings)
{
    auto player =
        std::make_unique<TWinampObject>(QDBusConnection::sessionBus(), settings.GetWinampPath(),
                                        std::make_unique<DesktopAssociationLauncher>());
    // A stored value other than Remaining becomes Elapsed, so an out-of-range setting never
    // reaches the controller.
    player->SetTimeMode(settings.GetTimeMode() == PlayerControl::Remaining
                            ? PlayerControl::Remaining
                            : PlayerControl::Elapsed);
    return player;
}
