/*
 * Implements the shared mail-screen fixture. It writes files onto the temporary device, lists what
 * reached an outbox, and writes and reads the general options under one registry key. TearDown
 * releases the mail session and the general settings, so the next test starts from fresh state.
 */
#include "tests/gui/mail/mail_screen_test.h"

#include "mail/mail_session.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"

namespace vellumo::test {

namespace {
const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");
}

void MailScreenTest::TearDown()
{
    ReleaseMailSession();
    ReleaseGeneralSettings();
}

QString MailScreenTest::WritePdf(const QString& name, const QByteArray& bytes)
{
    // Device paths use backslashes, and device.Host maps them to a host path for writing.
    const QString path = QStringLiteral("\\My Documents\\") + name;
    EXPECT_TRUE(WriteFile(device.Host(path), bytes));
    return path;
}

QStringList MailScreenTest::Outbox(const QString& storeFolder) const
{
    QStringList paths;
    const QString outbox = StoreFolder(device, storeFolder);
    // Only files in the store's "new" folder count as delivered.
    for (const QString& f : FilesIn(outbox, "new"))
        paths << outbox + QStringLiteral("/new/") + f;
    return paths;
}

void MailScreenTest::StoreOptions(bool useDefaultEmail, const QString& defaultSender)
{
    // Writes both options straight into the registry, as an earlier run would have left them.
    RegWriteBool(kGeneral, QStringLiteral("UseDefaultEmail"), useDefaultEmail);
    RegWriteString(kGeneral, QStringLiteral("DefaultSender"), defaultSender);
    // The next screen starts from the registry, as in a new run.
    ReleaseGeneralSettings();
}

bool MailScreenTest::StoredUseDefault()
{
    // A missing value reads as 0, that is, false.
    return RegReadBool(kGeneral, QStringLiteral("UseDefaultEmail"), 0) != 0;
}

QString MailScreenTest::StoredSender()
{
    // A value that cannot be read shows as "<unreadable>", so any comparison against it fails with
    // a readable value.
    return RegReadString(kGeneral, QStringLiteral("DefaultSender"), QString()).value_or(QStringLiteral("<unreadable>"));
}

} // namespace vellumo::test
