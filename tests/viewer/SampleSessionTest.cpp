// The sample session that README's first steps open: it loads whole, as a logger's file does.
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "viewer/MainForm.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Series.h"

namespace zel {
namespace {

TEST(SampleSession, LoadsWholeWithATitleAndSixRecords) {
  TOwned<TFrmMain> Form(Create<TFrmMain>(nullptr));
  EXPECT_NO_THROW(Form->fileLoad(ZEL_TEST_DATA "/../../examples/session.csv"));
  TChart* Chart = Form->chart_;
  EXPECT_TRUE(Chart->GetTitle()->GetVisible());
  ASSERT_EQ(Chart->SeriesCount(), 6);
  for (std::int32_t R = 0; R < 6; ++R) {
    EXPECT_EQ(Chart->GetSeries(R)->Count(), 50);
    EXPECT_EQ(Chart->GetSeries(R)->GetTitle(), "2024-03-25 13:45:1" + std::to_string(R));
  }
}

}  // namespace
}  // namespace zel
