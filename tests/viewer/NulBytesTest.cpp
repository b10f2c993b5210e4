// NUL bytes in a session file: a record that holds one is a bad record, reported with its line,
// and a hole of NUL bytes (a file zero-filled by a crash) never merges the records around it
// into one that loads.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "support/SeededRandom.h"
#include "support/TempFiles.h"
#include "viewer/MainForm.h"
#include "viewer/SessionParser.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Series.h"

namespace zel {
namespace {

class NulBytesTest : public ::testing::Test {
 protected:
  void SetUp() override { Form = Create<TFrmMain>(nullptr); }
  void TearDown() override { Form->Free(); }

  // Loads Text from a file of its own, written an hour ago; the message of what the load raised
  // ("" for none).
  String Load(const std::string& Text) {
    const String Name = zeltest::UniqueTempPath(".csv");
    std::ofstream(Name, std::ios::binary) << Text;
    const timeval HourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    EXPECT_EQ(::utimes(Name.c_str(), HourAgo), 0);
    FileName = Name;
    String Message;
    try {
      Form->fileLoad(Name);
    } catch (const Exception& E) {
      Message = E.GetMessage();
    }
    std::remove(Name.c_str());
    return Message;
  }

  TFrmMain* Form = nullptr;
  String FileName;
};

// The lines of a text as the viewer splits them (CR, LF or CR LF).
std::vector<std::string> LinesOf(const std::string& Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\r' && Text[I] != '\n') continue;
    Lines.push_back(Text.substr(Start, I - Start));
    if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Start = I + 1;
  }
  if (Start < Text.size()) Lines.push_back(Text.substr(Start));
  return Lines;
}

// Text on one line, its control bytes escaped.
String Escaped(const std::string& Text) {
  String S = EscapedForMessage(Text);
  for (std::size_t At = S.find('\n'); At != String::npos; At = S.find('\n', At))
    S.replace(At, 1, "\\n");
  return S;
}

// Random session files from a fixed seed, damaged by NUL bytes put into their records or by a
// hole of NUL bytes laid over any part of them after the title (across line ends too), the last
// line end kept. The first line that holds a NUL is reported: a bad record with its line (or, for
// the header, a file that is not text); the records before it load as written, and no record is
// ever merged with another. A failure prints its case on one line.
TEST_F(NulBytesTest, ALineWithANulIsReportedAndNothingIsMerged) {
  zeltest::TSeededRandom Random(4105);
  const TFormatSettings FS = SessionFormatSettings();
  const std::size_t Blocks[] = {16, 64, 4096, SessionBlockSize};
  for (int Trial = 0; Trial < 400; ++Trial) {
    const char* const End = Random.Chance(0.3) ? "\r\n" : "\n";
    std::string Text =
        std::string("Bench run ") + std::to_string(Trial) + End + "date;time;samples" + End;
    const std::size_t FirstRecord = Text.size();
    const int Records = Random.Int(2, 8);
    for (int R = 0; R < Records; ++R) {
      Text += "2024-03-" + std::to_string(10 + Random.Int(0, 18)) +
              ";13:45:" + std::to_string(10 + Random.Int(0, 49));
      for (int K = Random.Int(1, 6); K > 0; --K) {
        Text +=
            ";" + std::string(Random.Chance(0.3) ? "-" : "") + std::to_string(Random.Int(0, 999));
        if (Random.Chance(0.5)) Text += "." + std::to_string(Random.Int(0, 99));
      }
      Text += End;
    }
    std::string Damaged = Text;
    String Replay = "trial " + std::to_string(Trial) + ": " + Escaped(Text) + " with";
    if (Random.Chance(0.5)) {
      // NUL bytes in the records, put in or over a byte.
      for (int K = Random.Int(1, 3); K > 0; --K) {
        const std::size_t At = FirstRecord + Random.Next() % (Damaged.size() - FirstRecord - 1);
        if (Random.Chance(0.5)) {
          Damaged.insert(At, 1, '\0');
          Replay += " a NUL put in at " + std::to_string(At);
        } else {
          Damaged[At] = '\0';
          Replay += " a NUL over byte " + std::to_string(At);
        }
      }
    } else {
      // A hole anywhere after the title, up to the last line end.
      const std::size_t From = Text.find('\n') + 1;
      const std::size_t At = From + Random.Next() % (Damaged.size() - 1 - From);
      const std::size_t Length =
          std::min<std::size_t>(1 + Random.Next() % 60, Damaged.size() - 1 - At);
      std::fill_n(Damaged.begin() + static_cast<std::ptrdiff_t>(At), Length, '\0');
      Replay += " a hole of " + std::to_string(Length) + " NUL bytes at " + std::to_string(At);
    }
    const std::size_t Block = Blocks[Random.Next() % std::size(Blocks)];
    Replay += ", blocks of " + std::to_string(Block);
    Form->SetLoadBlockSize(Block);

    const std::vector<std::string> Lines = LinesOf(Damaged);
    const auto FirstNul = std::find_if(Lines.begin(), Lines.end(), [](const std::string& L) {
      return L.find('\0') != std::string::npos;
    });
    ASSERT_NE(FirstNul, Lines.end()) << Replay;
    const int Line = static_cast<int>(FirstNul - Lines.begin()) + 1;  // 1-based
    const String Message = Load(Damaged);
    // A NUL in the title or the header, or in a line of a block or more (the large file's road,
    // taken here by small blocks, where a hole may be of any size), says the file is not text: the
    // count of the lines finds it before any record loads.
    const String NotText = "\"" + FileName + "\" is not a UTF-8 text file (line ";
    if (Message.rfind(NotText, 0) == 0) {
      const int At = std::stoi(Message.substr(NotText.size()));
      ASSERT_EQ(Message, NotText + std::to_string(At) + ")") << Replay;
      ASSERT_TRUE(At == Line || (At > Line && Line > 2)) << Replay << "\nmessage: " << Message;
      const std::string& Stopped = Lines[static_cast<std::size_t>(At) - 1];
      ASSERT_TRUE(At <= 2 || (Stopped.size() >= Block && Stopped.find('\0') != std::string::npos))
          << Replay << "\nmessage: " << Message;
      ASSERT_EQ(Form->chart_->SeriesCount(), 0) << Replay;
      continue;
    }
    ASSERT_GT(Line, 2) << Replay << "\nmessage: " << Message;
    const String Where = "\n(line " + std::to_string(Line) + " of \"" + FileName + "\")";
    ASSERT_TRUE(Message.size() > Where.size() &&
                Message.compare(Message.size() - Where.size(), Where.size(), Where) == 0)
        << Replay << "\nmessage: " << Message;
    // The records before the line as written (nothing merged into them), and the bad record up
    // to its error in its place.
    ASSERT_EQ(Form->chart_->SeriesCount(), Line - 2) << Replay;
    for (int R = 0; R + 3 < Line; ++R) {
      const std::string& Record = Lines[static_cast<std::size_t>(R) + 2];
      ASSERT_EQ(Record, LinesOf(Text)[static_cast<std::size_t>(R) + 2]) << Replay;
      TOwned<TChartSeries> Expected(Create<TChartSeries>(nullptr));
      dataLineParse(FS, Record, 1000.0 * R, Expected.get());
      const TChartSeries* Got = Form->chart_->GetSeries(R);
      ASSERT_EQ(Got->GetTitle(), Expected->GetTitle()) << Replay;
      ASSERT_EQ(Got->Count(), Expected->Count()) << Replay;
      for (std::int32_t I = 0; I < Got->Count(); ++I)
        ASSERT_EQ(Got->GetyValue(I), Expected->GetyValue(I))
            << Replay << ", record " << R << " point " << I;
    }
    const TChartSeries* Bad = Form->chart_->GetSeries(Line - 3);
    ASSERT_EQ(Bad->GetTitle().find('\0'), String::npos) << Replay;
  }
}

// A zero-filled tail (the file ends in NUL bytes, without a line end): never loaded as a
// record, and the user is told.
TEST_F(NulBytesTest, AZeroFilledTailIsNeverLoadedAsARecord) {
  const std::string Head = "Title\nheader\n2024-03-25;13:45:10;1;2\n";
  const std::string Tails[] = {std::string(4096, '\0'),
                               "2024-03-25;13:45:11;3;4" + std::string(100, '\0'),
                               "2024-03-25;13:45:11;-1." + std::string(7, '\0'),
                               "2024-03-25" + std::string(5, '\0') + "13:45:11;3;4"};
  for (const std::string& Tail : Tails) {
    SCOPED_TRACE(Escaped(Tail));
    const String Message = Load(Head + Tail);
    EXPECT_NE(Message, "");
    EXPECT_EQ(Form->chart_->SeriesCount(), Message.find("(line 4 of") != String::npos ? 2 : 1)
        << Message;
    if (Form->chart_->SeriesCount() == 2) {
      EXPECT_EQ(Form->chart_->GetSeries(1)->GetTitle().find('\0'), String::npos);
      EXPECT_LE(Form->chart_->GetSeries(1)->Count(), 1);
    }
  }
}

}  // namespace
}  // namespace zel
