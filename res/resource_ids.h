#pragma once

// Resource and command numbers the screens share.
namespace vellumo {

enum ResourceId : int {
    IDR_MAINFRAME = 128,       // application icon
    IDD_MAINSCAN = 102,        // main screen
    IDR_MAINMENU = 259,        // main screen's soft keys
    IDD_ABOUT = 269,           // about screen
    IDD_HELP = 270,            // help index
    IDD_HELP_DETAILS = 271,    // help topic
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

// Controls of the help index and the help topic screen.
enum HelpControl : int {
    IDC_HELP_TOPIC1 = 1050,
    IDC_HELP_HOME = 1051,      // "Return Home Page" on a topic
    IDC_HELP_TOPIC2 = 1052,
    IDC_HELP_TOPIC3 = 1053,
    IDC_HELP_TOPIC4 = 1054,
    IDC_HELP_TOPIC5 = 1055,
    IDC_HELP_TITLE = 1060,
};

} // namespace vellumo
