#pragma once

#include <QStringList>

namespace vellumo {

class CMailSession;

// The accounts a PDF can be sent from, as the screens offer them: every mail
// account but the text-message store, sorted without regard to case (accounts
// that compare equal keep their order).
QStringList SenderAccountNames(CMailSession& session);

} // namespace vellumo
