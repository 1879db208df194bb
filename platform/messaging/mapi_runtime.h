#pragma once

#include "platform/messaging/mapi_session.h"

#include <memory>

// Start, stop and logon of the messaging layer.
namespace vellumo::mapi {

// The thread's start of messaging: S_OK the first time on a thread, S_FALSE
// while it is started already.
HRESULT CoInitializeEx(void* reserved, ULONG coInit);
void CoUninitialize();

// Counted: every MAPIInitialize needs one MAPIUninitialize.
HRESULT MAPIInitialize(const MapiInit* init);
void MAPIUninitialize();

// Logs on to the accounts of the current device (<root>/Mail, made with its
// default account when missing). MAPI_E_NOT_INITIALIZED before MAPIInitialize,
// MAPI_E_LOGON_FAILED when the accounts cannot be read.
HRESULT MAPILogonEx(ULONG uiParam, const QString* profileName, const QString* password, ULONG flags,
                    std::unique_ptr<MapiSession>* session);

// <device root>/Mail.
QString MailRoot();

} // namespace vellumo::mapi
