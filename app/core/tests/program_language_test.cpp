// The program speaks Japanese on a machine set to another language (the
// tests run with the C locale): Qt's standard buttons and the program's
// default locale, which the report viewer inside follows.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>

#include "app/core/program/program_language.h"
#include "platform/forms/application.h"

namespace {

TEST(Program_Language, QtsOwnButtonsAndTheDefaultLocaleAreJapanese) {
    ASSERT_NE(QLocale::system().language(), QLocale::Japanese) << "the test needs a machine set to another language";
    platform::forms::ensure_application();
    orvane::Japanese_Language_Set();
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text().toStdString(), "閉じる");
}

}  // namespace
