#include "platform/SecretCode.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(SecretCode, AHashMatchesItsValueOnly)
{
    const QString stored = SecretCode::hash(12345);
    EXPECT_TRUE(SecretCode::isHash(stored));
    EXPECT_FALSE(stored.contains("12345"));
    EXPECT_TRUE(SecretCode::matches(stored, 12345)) << "the value of \"0012345\" too";
    EXPECT_FALSE(SecretCode::matches(stored, 1234567));
    EXPECT_NE(SecretCode::hash(12345), stored) << "every hash has its own salt";
}

TEST(SecretCode, AnythingElseIsNoHash)
{
    const QString good = SecretCode::hash(7);
    const QStringList parts = good.split('$');
    for (const QString& text : { QString(), QString("0"), QString("1234567"), QString("pbkdf2-sha256$1$$"),
             QString("md5$%1$%2$%3").arg(parts[1], parts[2], parts[3]),
             QString("pbkdf2-sha256$x$%1$%2").arg(parts[2], parts[3]),
             QString("pbkdf2-sha256$%1$%2$AAAA").arg(parts[1], parts[2]) }) {
        EXPECT_FALSE(SecretCode::isHash(text)) << text.toStdString();
        EXPECT_FALSE(SecretCode::matches(text, 0)) << text.toStdString();
    }
}
