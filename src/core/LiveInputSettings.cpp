#include "Settings.h"
#include "SettingsCatalogue.h"
#include "SettingsFile.h"
#include "SettingsLoader.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

using namespace Rules;

namespace {

SettingsStore& S = Settings;
const ReadKind Number = Read::Number;
const ReadKind Text = Read::Text;
const bool NewsOnly = true;
const Rule NoRule {};

// ChromaColor1 is kept as the decimal text of its number; ChromaColor2-4 as
// the text itself. Interlace takes its default only when the key is absent.
const SettingRow liveRows[] = {
    { 1, "FriendlyName1", 150, Text, &S.live.FriendlyName1, emptyTo("INPUT 1") },
    { 2, "InCardNo", 20, Number, &S.live.InCardNo },
    { 3, "InputNo", 20, Number, &S.live.InputNo },
    { 4, "AudioCardNo", 20, Number, &S.live.AudioCardNo },
    { 5, "MontageBG", PathBuffer, Text, &S.live.MontageBG },
    { 6, "ChromaImage1", PathBuffer, Text, &S.live.ChromaImage[0] },
    { 7, "ChromaColor1", 50, Number, &S.live.ChromaColor[0], emptyTo("0") },
    { 8, "ChromaTolerance1", 20, Number, &S.live.ChromaTolerance[0] },
    { 9, "InHeight", 20, Number, &S.live.InHeight, zeroTo(576) },
    { 10, "InWidth", 20, Number, &S.live.InWidth, zeroTo(720) },
    { 11, "InInterlace", 20, Number, &S.live.InInterlace, nothingReadTo(1) },
    { 12, "InCardNo2", 20, Number, &S.live.InCardNo2, NoRule, nullptr, NewsOnly },
    { 13, "InputNo2", 20, Number, &S.live.InputNo2, NoRule, nullptr, NewsOnly },
    { 14, "AudioCardNo2", 20, Number, &S.live.AudioCardNo2, NoRule, nullptr, NewsOnly },
    { 15, "ChromaImage2", PathBuffer, Text, &S.live.ChromaImage[1], NoRule, nullptr, NewsOnly },
    { 16, "ChromaColor2", 50, Text, &S.live.ChromaColor[1], emptyTo("0"), nullptr, NewsOnly },
    { 17, "ChromaTolerance2", 20, Number, &S.live.ChromaTolerance[1], NoRule, nullptr, NewsOnly },
    { 18, "InCardNo3", 20, Number, &S.live.InCardNo3, NoRule, nullptr, NewsOnly },
    { 19, "InputNo3", 20, Number, &S.live.InputNo3, NoRule, nullptr, NewsOnly },
    { 20, "AudioCardNo3", 20, Number, &S.live.AudioCardNo3, NoRule, nullptr, NewsOnly },
    { 21, "ChromaImage3", PathBuffer, Text, &S.live.ChromaImage[2], NoRule, nullptr, NewsOnly },
    { 22, "ChromaColor3", 50, Text, &S.live.ChromaColor[2], emptyTo("0"), nullptr, NewsOnly },
    { 23, "ChromaTolerance3", 20, Number, &S.live.ChromaTolerance[2], NoRule, nullptr, NewsOnly },
    { 24, "InCardNo4", 20, Number, &S.live.InCardNo4, NoRule, nullptr, NewsOnly },
    { 25, "InputNo4", 20, Number, &S.live.InputNo4, NoRule, nullptr, NewsOnly },
    { 26, "AudioCardNo4", 20, Number, &S.live.AudioCardNo4, NoRule, nullptr, NewsOnly },
    { 27, "InHeight2", 20, Number, &S.live.InHeight2, zeroTo(576), nullptr, NewsOnly },
    { 28, "InWidth2", 20, Number, &S.live.InWidth2, zeroTo(720), nullptr, NewsOnly },
    { 29, "InInterlace2", 20, Number, &S.live.InInterlace2, nothingReadTo(1), nullptr, NewsOnly },
    { 30, "InHeight3", 20, Number, &S.live.InHeight3, zeroTo(576), nullptr, NewsOnly },
    { 31, "InWidth3", 20, Number, &S.live.InWidth3, zeroTo(720), nullptr, NewsOnly },
    { 32, "InInterlace3", 20, Number, &S.live.InInterlace3, nothingReadTo(1), nullptr, NewsOnly },
    { 33, "InHeight4", 20, Number, &S.live.InHeight4, zeroTo(576), nullptr, NewsOnly },
    { 34, "InWidth4", 20, Number, &S.live.InWidth4, zeroTo(720), nullptr, NewsOnly },
    { 35, "InInterlace4", 20, Number, &S.live.InInterlace4, nothingReadTo(1), nullptr, NewsOnly },
    { 36, "ChromaImage4", PathBuffer, Text, &S.live.ChromaImage[3], NoRule, nullptr, NewsOnly },
    { 37, "ChromaColor4", 50, Text, &S.live.ChromaColor[3], emptyTo("0"), nullptr, NewsOnly },
    { 38, "ChromaTolerance4", 20, Number, &S.live.ChromaTolerance[3], NoRule, nullptr, NewsOnly },
    { 39, "FriendlyName2", 150, Text, &S.live.FriendlyName2, emptyTo("INPUT 2"), nullptr, NewsOnly },
    { 40, "FriendlyName3", 150, Text, &S.live.FriendlyName3, emptyTo("INPUT 3"), nullptr, NewsOnly },
    { 41, "FriendlyName4", 150, Text, &S.live.FriendlyName4, emptyTo("INPUT 4"), nullptr, NewsOnly },
    { 42, "IPAddress1", 2500, Text, &S.live.IPAddress1, emptyTo("10.1.1.1") },
    { 43, "YTAddress1", 2500, Text, &S.live.YTAddress1, emptyTo("10.1.1.1") },
    { 44, "IPAddress2", 2500, Text, &S.live.IPAddress2, emptyTo("10.1.1.1") },
    { 45, "IPAddress3", 2500, Text, &S.live.IPAddress3, emptyTo("10.1.1.1") },
    { 46, "IPAddress4", 2500, Text, &S.live.IPAddress4, emptyTo("10.1.1.1") },
    { 47, "UseIPLive", 20, Number, &S.live.UseIPLive },
    { 48, "UseIPLive2", 20, Number, &S.live.UseIPLive2 },
    { 49, "UseIPLive3", 20, Number, &S.live.UseIPLive3 },
    { 50, "UseIPLive4", 20, Number, &S.live.UseIPLive4 },
    { 51, "LinkResolver", PathBuffer, Text, &S.live.LinkResolver },
};

}

std::span<const SettingRow> SettingsCatalogue::liveInputKeys() { return liveRows; }

void SettingsLoader::ReadLiveInputSettings()
{
    KeyReader reader;
    readRows(liveRows, CurrentIniPath, reader, [](const RuntimeError& e) {
        MessageSink::show(
            QStringLiteral("Error when Loading Capture Device Details RTVC") + Vb::Str(e.number()));
    });
}
