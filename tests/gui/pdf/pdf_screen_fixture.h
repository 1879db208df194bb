#pragma once

#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pages/page_session.h"
#include "settings/general_settings.h"
#include "settings/pdf_settings.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>
#include <memory>

namespace vellumo::test {

// A fresh device with a message box recorder; the process-wide records and the
// page list are released after each test, as the main screen does at exit.
class PdfScreenTest : public ::testing::Test {
protected:
    ~PdfScreenTest() override
    {
        m_pSession.reset();
        ReleasePageList();
        ReleasePDFSettings();
        ReleaseGeneralSettings();
    }

    // A photo in "\My Documents" appended to the page list; returns its device path.
    QString AddPhoto(const QString& name, int width = 64, int height = 48, const QString& note = QString())
    {
        const QString path = QStringLiteral("\\My Documents\\") + name;
        EXPECT_TRUE(WriteJpeg(device.Host(path), width, height));
        const BitmapHandle bitmap = LoadJpegBitmap(path);
        EXPECT_TRUE(bitmap);
        GetPageList()->AddPage(bitmap, path, note);
        return path;
    }

    // The pages as the main screen hands them to the PDF screens.
    PageSession& Session()
    {
        if (!m_pSession)
            m_pSession = std::make_unique<PageSession>(GetPageList(), nullptr);
        return *m_pSession;
    }

    TempDevice device;
    MessageBoxRecorder boxes;

private:
    std::unique_ptr<PageSession> m_pSession;
};

} // namespace vellumo::test
