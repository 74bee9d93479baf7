#include "LoudnessOnAir.h"

#include "core/AppGlobals.h"
#include "core/PlaylistEntry.h"
#include "core/Settings.h"
#include "engine/QueueFile.h"
#include "loudness/GainRamp.h"
#include "loudness/LoudnessLog.h"
#include "loudness/LoudnessMeasurer.h"
#include "loudness/OutputLoudnessMeter.h"
#include "media/Cadmer.h"
#include "media/MpvPlayer.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntry.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>

namespace {

// The queue is looked at every few seconds, the library's folders every minute.
constexpr int LookIntervalMs = 5000;
constexpr int LooksBetweenFolders = 12;
// The first entries of the queue are measured ahead; a longer queue waits its turn.
constexpr int QueuedEntriesAhead = 200;
// The session's first media waits this long for its measurement, at most.
constexpr int FirstMeasurementWaitMs = 1000;
// What ffmpeg's meter reads where nothing passed the gate (LUFS).
constexpr double AbsoluteGate = -69.95;

std::optional<double> clipLoudnessOf(const std::optional<ClipLoudness>& loudness)
{
    return loudness && loudness->measured() ? std::optional<double>(loudness->integrated) : std::nullopt;
}

QString cacheFile(const QString& dataFolder)
{
    return WinPath::toLocal(dataFolder + QStringLiteral("\\loudness-cache.txt"));
}

bool isDevice(const QString& source) { return source.contains(QLatin1String("://")); }

QString folderOfCategory(int category)
{
    if (category == 11) return Settings.run.AdFolder;
    if (category >= 0 && category < 11) return Settings.run.CategoryFolders[category];
    return {};
}

QByteArray stampText(const std::optional<QueueFile::Stamp>& stamp)
{
    if (!stamp) return {};
    return QByteArray::number(stamp->device) + ':' + QByteArray::number(stamp->inode) + ':'
        + QByteArray::number(stamp->size) + ':' + QByteArray::number(stamp->changedSeconds) + ':'
        + QByteArray::number(stamp->changedNanoseconds);
}

}

LoudnessOnAir& LoudnessOnAir::instance()
{
    static QPointer<LoudnessOnAir> room;
    if (!room) room = new LoudnessOnAir(QCoreApplication::instance());
    return *room;
}

LoudnessOnAir::LoudnessOnAir(QObject* parent)
    : QObject(parent)
{
    MpvPlayer::keepOnAirSoundMetadata(EntryMeterLabel);
    m_look.setInterval(LookIntervalMs);
    connect(&m_look, &QTimer::timeout, this, &LoudnessOnAir::lookForClips);
    m_look.start();
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &LoudnessOnAir::closeEntry);
}

LoudnessOnAir::~LoudnessOnAir() = default;

LoudnessMeasurer* LoudnessOnAir::measurer()
{
    if (App.DataFolder.isEmpty()) return nullptr;
    const QString file = cacheFile(App.DataFolder);
    if (!m_measurer || m_cacheFile != file) {
        m_measurer.reset();
        m_cacheFile = file;
        m_measurer = std::make_unique<LoudnessMeasurer>(m_cacheFile);
        connect(m_measurer.get(), &LoudnessMeasurer::measured, this, &LoudnessOnAir::measured);
        connect(m_measurer.get(), &LoudnessMeasurer::progressed, this, &LoudnessOnAir::progressed);
        connect(m_measurer.get(), &LoudnessMeasurer::measured, this, &LoudnessOnAir::gainAnew);
        m_queueStamp.clear();
        m_looks = 0;
        // The queue's entries are asked for at once, not at the first look.
        QTimer::singleShot(0, this, &LoudnessOnAir::lookForClips);
    }
    return m_measurer.get();
}

OutputLoudnessMeter& LoudnessOnAir::meter()
{
    if (!m_meter) {
        m_meter = std::make_unique<OutputLoudnessMeter>();
        // Told on the meter's thread, which stops telling before the room goes.
        m_meter->onChange([this] { QMetaObject::invokeMethod(this, &LoudnessOnAir::meterChanged, Qt::QueuedConnection); });
    }
    return *m_meter;
}

QByteArray LoudnessOnAir::filtersFor(const QString& source, double from, double till, bool ahead)
{
    const LoudnessRule rule = LoudnessRule::fromSettings();
    if (isDevice(source)) return soundFilters(0, rule);
    LoudnessMeasurer* measuring = measurer();
    std::optional<ClipLoudness> loudness
        = measuring ? measuring->bestFor(source, from, till) : std::optional<ClipLoudness>();
    // What plays now is measured now, ahead of everything. The session's
    // first media is waited for a moment; one loaded ahead, or one the
    // operator plays while another is on air (whose picture would stand
    // still meanwhile), not at all: it moves to its gain as it plays.
    if (!loudness && measuring && rule.normalize) {
        const bool first = !ahead && !MpvPlayer::onAirSounding();
        loudness = measuring->measureWithin(source, from, till, first ? FirstMeasurementWaitMs : 0);
    }
    const double gain = gainFor(loudness, rule);
    if (!loudness && rule.normalize)
        qCInfo(logLoudness).noquote() << source << "is not measured yet: it plays at 0 dB until its measurement ends";
    m_applied.insert(source, { clipLoudnessOf(loudness), gain, from, till });
    return soundFilters(gain, rule);
}

void LoudnessOnAir::gainAnew(const QString& source)
{
    emit measured();
    const auto applied = m_applied.constFind(source);
    LoudnessMeasurer* measuring = measurer();
    if (applied == m_applied.cend() || !measuring) return;
    const Applied was = *applied;
    const std::optional<ClipLoudness> loudness = measuring->bestFor(source, was.from, was.till);
    const double gain = gainFor(loudness, LoudnessRule::fromSettings());
    if (std::abs(gain - was.gain) < 0.05) return;
    // A clip loaded ahead before it was measured plays at its gain all the same.
    MpvPlayer::renewOnAirSoundFilters(source);
    // One that plays already moves to it over a second.
    delete m_ramps.take(source);
    if (MpvPlayer::commandOnAirSoundFilter(source, GainLabel, GainCommand, gainArgument(was.gain)) == 0)
        return;
    m_ramps.insert(source,
        new GainRamp(
            was.gain, gain,
            [source](double step) {
                MpvPlayer::commandOnAirSoundFilter(source, GainLabel, GainCommand, gainArgument(step));
            },
            [this, source, gain, clip = clipLoudnessOf(loudness)] { reachedTarget(source, gain, clip); }, this));
}

void LoudnessOnAir::reachedTarget(const QString& source, double gain, std::optional<double> clipLoudness)
{
    if (GainRamp* ramp = m_ramps.take(source)) ramp->deleteLater();
    Applied& applied = m_applied[source];
    applied.gain = gain;
    applied.clipLoudness = clipLoudness;
    if (!m_onAir || m_onAirSource != source) {
        qCInfo(logLoudness).noquote() << source << "was measured as it played: at the target now, at"
                                      << QString::number(gain, 'f', 1) << "dB";
        return;
    }
    const double second = std::round(double(m_onAirSince.elapsed()) / 100) / 10;
    m_onAir->gain = gain;
    m_onAir->clipLoudness = clipLoudness;
    m_onAir->atTargetFrom = second;
    qCInfo(logLoudness).noquote() << m_onAir->title << "was measured as it played: at the target from second" << second
                                  << "on, at" << QString::number(gain, 'f', 1) << "dB";
}

void LoudnessOnAir::entryOnAir(const QString& file, const QString& title)
{
    closeEntry();
    const QString local = Cadmer::localPath(file);
    const Applied applied = m_applied.value(local);
    m_onAir = LoudnessDayLog::Entry { QDateTime::currentDateTime(), title, applied.clipLoudness, applied.gain, {}, {}, {} };
    m_onAirSource = local;
    m_onAirSince.start();
    meter().startEntry();
}

void LoudnessOnAir::closeEntry()
{
    if (!m_onAir) return;
    LoudnessDayLog::Entry aired = *std::exchange(m_onAir, std::nullopt);
    // As the player put the entry out, from its meter of it; where it has
    // none (a player without the filters), as the output sink carried it.
    const MpvPlayer::SoundMetadata figures = MpvPlayer::onAirSoundMetadata(m_onAirSource, EntryMeterLabel);
    bool integratedOk = false, peakOk = false;
    const double integrated = figures.value("lavfi.r128.I").toDouble(&integratedOk);
    const double peak = figures.value("lavfi.r128.true_peak").toDouble(&peakOk);
    if (integratedOk && peakOk) {
        // The meter reads -70 where nothing passed its gate: silence.
        aired.airLoudness = integrated > AbsoluteGate ? integrated : -HUGE_VAL;
        aired.airTruePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    } else {
        const OutputLoudnessMeter::Reading reading = meter().reading();
        if (std::isfinite(reading.entryIntegrated)) aired.airLoudness = reading.entryIntegrated;
        if (std::isfinite(reading.entryTruePeak)) aired.airTruePeak = reading.entryTruePeak;
    }
    if (!App.DataFolder.isEmpty())
        ErrorTrap::ignore(QStringLiteral("LDL"), [&] { LoudnessDayLog::append(App.DataFolder, aired); });
}

void LoudnessOnAir::lookForClips()
{
    LoudnessMeasurer* measuring = measurer();
    if (!measuring) return;
    ErrorTrap::ignore(QStringLiteral("LDQ"), [&] {
        const QString queue = QueueFile::currentPath();
        const QByteArray stamp = stampText(QueueFile::stamp(queue));
        if (stamp.isEmpty() || stamp == m_queueStamp) return;
        m_queueStamp = stamp;
        const int count = std::min(QueueFile::count(queue), QueuedEntriesAhead);
        for (int number = 1; number <= count; ++number) {
            PlaylistEntry entry;
            if (!QueueFile::readIntact(queue, number, entry)) continue;
            const std::optional<QString> path = FolderEntry::pathIn(folderOfCategory(entry.CAT), entry.File);
            if (!path) continue;
            const double till = Vb::roundHalfEven(entry.To);
            measuring->request(WinPath::toLocal(*path), Vb::roundHalfEven(entry.From), till > 0 ? till : 0, true);
        }
    });
    if (m_looks++ % LooksBetweenFolders != 0) return;
    QStringList folders;
    for (int category = 1; category <= 11; ++category)
        if (!folderOfCategory(category).trimmed().isEmpty())
            folders << WinPath::toLocal(folderOfCategory(category).trimmed());
    const QString pattern = App.MediaFilePattern.isEmpty() ? QStringLiteral("*.mp4;*.ts;*.mpg;*.mov;*.mkv")
                                                           : App.MediaFilePattern;
    measuring->requestFolders(folders, pattern.toLower() + u';' + pattern.toUpper());
}
