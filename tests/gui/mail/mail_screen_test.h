#pragma once

#include "tests/support/mail_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_device.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

namespace vellumo::test {

// What both mail screens' tests stand on: a fresh device, recorded message
// boxes, a PDF to attach, and the general options in the registry.
class MailScreenTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes a PDF into \My Documents and returns its device path.
    QString WritePdf(const QString& name, const QByteArray& bytes);
    // The delivered messages in a store's outbox, by host path.
    QStringList Outbox(const QString& storeFolder) const;
    // The general options as another run left them.
    void StoreOptions(bool useDefaultEmail, const QString& defaultSender);
    bool StoredUseDefault();
    QString StoredSender();

    TempDevice device;
    MessageBoxRecorder boxes;
};

} // namespace vellumo::test
