#pragma once

// Resource and command numbers the screens share.
namespace vellumo {

enum ResourceId : int {
    IDR_MAINFRAME = 128,       // application icon
    IDD_MAINSCAN = 102,        // main screen
    IDR_MAINMENU = 259,        // main screen's soft keys
};

enum CommandId : int {
    ID_MENU_SETTINGS = 32777,
    ID_MENU_ABOUT = 32775,
    ID_MENU_HELP = 32786,
};

// Controls of the main screen.
enum MainScreenControl : int {
    IDC_IMAGE = 1001,
    IDC_HSCROLL = 1017,
    IDC_VSCROLL = 1018,
};

} // namespace vellumo
