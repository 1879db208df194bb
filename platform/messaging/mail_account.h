#pragma once

#include <QString>

namespace vellumo::mapi {

// One message store as accounts.ini describes it.
struct MailAccount {
    QString section;      // the section name, which names the store's folder
    QString folderName;   // the section name made safe as one folder name
    QString displayName;
    QString address;      // the sender address
    bool isDefault = false;
};

} // namespace vellumo::mapi
