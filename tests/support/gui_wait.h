#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Waits, with the event loop running, until a condition holds; a test failure
// when it does not within five seconds. (Qt's QTRY_ macros report to QTest, which
// a GoogleTest run never hears of.)
#define ASSERT_EVENTUALLY(condition) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << "never became true: " #condition
