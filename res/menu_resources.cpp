/*
 * Builds the soft-key menus once, keyed by resource number, and hands out pointers into that
 * table. On the main menu the left key's command is 0 with a popup, so pressing it opens the list;
 * its right key runs the help command directly. Items with empty text and command 0 are
 * separators. Items that carry a key sequence show it in the popup, and the screen answers the key
 * through the bar's CommandForKey. Every other menu has two plain keys with no popups.
 */
#include "res/menu_resources.h"

#include "res/resource_ids.h"

#include <QHash>

namespace vellumo {

namespace {

QHash<int, SoftKeyMenu> BuildMenus()
{
    QHash<int, SoftKeyMenu> menus;
    menus.insert(IDR_MAINMENU,
                 SoftKeyMenu{SoftKey{QStringLiteral("Menu"), 0,
                                     {{QStringLiteral("Settings"), ID_MENU_SETTINGS},
                                      {QStringLiteral("Send Outbox"), ID_MENU_SENDOUTBOX},
                                      {QString(), 0},
                                      {QStringLiteral("About..."), ID_MENU_ABOUT},
                                      {QString(), 0},
                                      {QStringLiteral("Rotate Left"), ID_MENU_ROTATE_LEFT, QKeySequence(Qt::Key_L)},
                                      {QStringLiteral("Rotate Right"), ID_MENU_ROTATE_RIGHT, QKeySequence(Qt::Key_R)},
                                      {QStringLiteral("Move Page Earlier"), ID_MENU_MOVE_EARLIER,
                                       QKeySequence(Qt::CTRL | Qt::Key_Left)},
                                      {QStringLiteral("Move Page Later"), ID_MENU_MOVE_LATER,
                                       QKeySequence(Qt::CTRL | Qt::Key_Right)},
                                      {QStringLiteral("Straighten Page"), ID_MENU_STRAIGHTEN, QKeySequence(Qt::Key_C)},
                                      {QStringLiteral("Undo Straighten"), ID_MENU_UNDO_STRAIGHTEN}}},
                             SoftKey{QStringLiteral("Help"), ID_MENU_HELP, {}}});
    menus.insert(IDR_SENDTOMENU, SoftKeyMenu{SoftKey{QStringLiteral("Cancel"), ID_SENDTO_CANCEL, {}},
                                             SoftKey{QStringLiteral("Send"), ID_SENDTO_SEND, {}}});
    menus.insert(IDR_MAKEPDFMENU, SoftKeyMenu{SoftKey{QStringLiteral("Cancel"), ID_MAKEPDF_CANCEL, {}},
                                              SoftKey{QStringLiteral("Make PDF"), ID_MAKEPDF_MAKE, {}}});
    menus.insert(IDR_SETTINGMENU, SoftKeyMenu{SoftKey{QStringLiteral("Cancel"), ID_SETTING_CANCEL, {}},
                                              SoftKey{QStringLiteral("OK"), ID_SETTING_OK, {}}});
    return menus;
}

} // namespace

const SoftKeyMenu* FindMenuResource(int id)
{
    // The table is built on the first call only; initializing a function-local static is
    // thread-safe in C++11.
    static const QHash<int, SoftKeyMenu> menus = BuildMenus();
    const auto it = menus.constFind(id);
    // The hash is never changed after it is built, so the returned pointer stays valid while the
    // program runs.
    return it == menus.cend() ? nullptr : &*it;
}

} // namespace vellumo
