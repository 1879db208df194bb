#pragma once

// Resource and command numbers the screens share.
namespace vellumo {

enum ResourceId : int {
    IDR_MAINFRAME = 128,       // application icon
    IDD_MAINSCAN = 102,        // main screen
    IDR_MAINMENU = 259,        // main screen's soft keys
    IDD_MAKEPDF = 258,         // Make PDF screen
    IDR_MAKEPDFMENU = 264,     // Make PDF screen's soft keys
    IDD_WAITPROCESS = 266,     // progress screen
    IDD_ABOUT = 269,           // about screen
    IDD_HELP = 270,            // help index
    IDD_HELP_DETAILS = 271,    // help topic
    IDD_MAINSETTING = 261,     // settings screen
    IDD_GENERALOPTION = 262,   // settings: General page
    IDD_PDFOPTION = 263,       // settings: PDF page
    IDR_SETTINGMENU = 265,     // settings screen's soft keys
    IDD_MAILSENDTO = 295,      // Send To screen
    IDR_SENDTOMENU = 256,      // Send To screen's soft keys
    IDD_SELECTACCOUNT = 257,   // account selection screen
};

enum CommandId : int {
    ID_MENU_SETTINGS = 32777,
    ID_MENU_ABOUT = 32775,
    ID_MENU_HELP = 32786,
    ID_MENU_SENDOUTBOX = 32787,
    ID_MENU_ROTATE_LEFT = 32790,
    ID_MENU_ROTATE_RIGHT = 32791,
    ID_MENU_MOVE_EARLIER = 32792,
    ID_MENU_MOVE_LATER = 32793,
    ID_MENU_STRAIGHTEN = 32794,
    ID_MENU_UNDO_STRAIGHTEN = 32795,
    ID_MAKEPDF_CANCEL = 32779,
    ID_MAKEPDF_MAKE = 32780,
    ID_SETTING_CANCEL = 32782,
    ID_SETTING_OK = 32784,
    ID_SENDTO_CANCEL = 32771,
    ID_SENDTO_SEND = 32772,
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

// Controls of the Send To screen.
enum SendToControl : int {
    IDC_EDIT_SUBJECT = 1010,
    IDC_EDIT_TO = 1013,
    IDC_EDIT_BODY = 1015,
    IDC_STATIC_ATTACHMENT = 1016,
    IDC_STATIC_TO = 1034,
    IDC_STATIC_SUBJECT = 1035,
    IDC_STATIC_ATTACH = 1036,
};

// Controls of the account selection screen.
enum SelectAccountControl : int {
    IDC_BUTTON_SEND = 1019,
    IDC_BUTTON_CANCEL = 1020,
    IDC_CHECK_ALWAYSUSE = 1021,
    IDC_COMBO_ACCOUNTS = 1022,
    IDC_STATIC_SELECTACCOUNT = 1037,
};

// Controls of the Make PDF screen and the progress screen.
enum MakePdfControl : int {
    IDC_CHECK_VIEWPDF = 1021,
    IDC_EDIT_PDFNAME = 1022,
    IDC_CHECK_SENDEMAIL = 1023,
    IDC_CHECK_REMOVEPAGES = 1024,
    IDC_CHECK_OPENFOLDER = 1025,
    IDC_PROGRESS = 1040,
};

// Controls of the settings screen and its two pages.
enum SettingsControl : int {
    IDC_TAB_SETTINGS = 1026,
    IDC_CHECK_CAMERATIP = 1021,
    IDC_CHECK_DEFAULTSENDER = 1028,
    IDC_COMBO_SENDER = 1030,
    IDC_STATIC_STOREFOLDER = 1038,
    IDC_COMBO_STOREFOLDER = 1042,
    IDC_STATIC_PAGESIZE = 1039,
    IDC_COMBO_PAGESIZE = 1033,
    IDC_CHECK_SEARCHABLE = 1070,
    IDC_STATIC_OCRLANGUAGE = 1071,
    IDC_COMBO_OCRLANGUAGE = 1072,
    IDC_CHECK_AUTOSTRAIGHTEN = 1073,
    IDC_STATIC_PAGELOOK = 1074,
    IDC_COMBO_PAGELOOK = 1075,
};

} // namespace vellumo
