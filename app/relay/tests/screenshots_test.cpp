// Pictures of the relay screens, drawn offscreen with real rows, for a
// person to look at (build/test-output): the monthly status, the batch send
// and the matrix card. The test itself checks only that each picture shows
// the screen's own colours where they belong.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

#include "app/relay/f_jftd_ansho.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/j_list.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/forms/simulate.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
using namespace orvane;

fs::path shots() {
    const fs::path folder = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(folder);
    return folder;
}

QImage picture(QWidget* w) {
    QImage image(w->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    w->render(&painter);
    return image;
}

class Screenshots : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        add_relay_slip(7001, "2010-01-11", 3999,
                       "SSDATE = '2010-01-11', CDNO = 'J-20100111-01', KAIJI = 'A1B2', CNNAME = '鈴木一郎', "
                       "TDNAME = '山田花子', TDADDR = '札幌市北区北1条西1丁目', YOUCD = '12345'");
        add_relay_slip(7002, "2010-01-11", 4000, "CNNAME = '佐藤商店', TDNAME = '田中様', TDADDR = '函館市本町2-3'");
        add_relay_slip(7003, "2010-01-16", 5000, "CNNAME = '高橋', TDNAME = '伊藤様', TDADDR = '旭川市1条通'");
        add_relay_slip(7004, "2010-01-23", 12000, "CNNAME = '渡辺', TDNAME = '小林様', TDADDR = '小樽市色内1-1'");
    }
};

TEST_F(Screenshots, MonthlyStatusBatchSendAndCard) {
    J_List_Show();
    auto* list = qobject_cast<J_List*>(pf::Screen::find_screen("J_List"));
    ASSERT_NE(list, nullptr);
    settle();
    list->Day_Build(11);
    settle();
    const QImage status = picture(list);
    ASSERT_TRUE(status.save(QString::fromStdString((shots() / "relay_j_list.png").string())));
    // The band is dark blue, the chosen day light green.
    EXPECT_EQ(status.pixelColor(20, 20), QColor(0, 0, 128));
    list->unload();

    J_Hachu_Upload_Show();
    auto* batch = qobject_cast<J_Hachu_Upload*>(pf::Screen::find_screen("J_Hachu_Upload"));
    ASSERT_NE(batch, nullptr);
    settle();
    const QImage send = picture(batch);
    ASSERT_TRUE(send.save(QString::fromStdString((shots() / "relay_j_hachu_upload.png").string())));
    EXPECT_EQ(send.pixelColor(20, 20), QColor(0, 0, 128));
    batch->unload();

    auto* card = new F_JFTD_Ansho;
    card->load();
    card->show_modeless();
    settle();
    const QImage matrix = picture(card);
    ASSERT_TRUE(matrix.save(QString::fromStdString((shots() / "relay_f_jftd_ansho.png").string())));
    const QRect marked = card->Matrix[static_cast<std::size_t>(card->Ansho_Cell())]->geometry();
    EXPECT_EQ(matrix.pixelColor(marked.center() * 2), QColor(255, 0, 0));
    card->unload();
}

}  // namespace
}  // namespace relay_test
