// Keeps what was framed from one program away from another.
//
// A request that brings the processor's program or effect block (the read of the current program, a call of
// a stored group, an effect preset) replaces what the user edits on. From the moment it is queued until its
// answer has been loaded, the change scan frames nothing: what the user edits meanwhile waits in its change
// flags. When its answer is accepted, the frames of what it replaces that are still queued behind it, built
// from the program before, go before they are written.
//
// What the loaded answer does with what the user did while it was awaited: the read of the current program
// replays it over the processor's program in the order done (the edits and the output pairs linked, see
// ReadRecord) and frames it again; a call or an effect preset gives up the edits made before it was pressed,
// since the user asked for its program instead, and keeps those made after the press over what it brought.
// Each request's picture of the screen at its press takes every answer loaded before its own.
//
// A save into a group asked while a program is awaited keeps the screen at its press here, taken over every
// answer loaded since, until CHeldSaves sends it; during the read the gate keeps the edits it sent the user's
// when the answer is merged, even where they were changed back since, because the processor holds them.
//
// A program file imported while such an answer is awaited replaces the program after the request: the file
// goes to the processor behind it, and the answer, when it comes, loads nothing.
//
// Only the reply that ended its request is loaded, with the record it brought: a duplicated, late or unasked
// copy loads nothing, and neither does a copy of an answer that a file made obsolete. The gate runs on the
// user-interface thread, where every link parses (the USB link hands the worker's bytes over).
#pragma once

#include "link/ReplyMatch.h"
#include "model/DeviceImage.h"
#include "model/ProgramMerge.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CAudio_Data;
class CCommand;
class CSendData;

// What a request brings in place of what the user edits on: a call or the read of the current program the
// program, an effect preset the effect.
enum class Replaces { Nothing, Program, Effect };
Replaces ReplacedBy(const CSendData& frame);
Replaces ReplacedBy(BYTE command, BYTE preset);

// What the user did while the read of the current program was awaited, in the order done: the screen when the
// read was queued, every output pair linked since (with the screen just before and after the link copied its
// values) and every save into a group asked meanwhile (with the screen at its press). Serials are the send
// queue's: a request asked later has a higher one.
struct ReadRecord
{
    struct Link
    {
        std::uint64_t serial = 0;
        int a = 0; // the output whose values the second one took
        int b = 0;
        ShownProgram before{};
        ShownProgram after{};
    };
    struct Save
    {
        std::uint64_t serial = 0;
        ShownProgram shown{};
    };
    ShownProgram shown{};
    std::uint64_t serial = 0; // the read's
    std::vector<Link> linked{};
    std::vector<Save> saves{};

    // Loads `program` with `received`, the processor's program, and over it what the user did before `until`
    // in the order done, the screen then showing `now`: the edits made until each link, the link's copy, the
    // edits after it. A field the user set is the user's even where it was set back since a save sent it.
    // Raises the change flags of the user's fields after the last link; returns whether there were any.
    bool Replay(CAudio_Data& program, const DevicePreset& received, const ShownProgram& now,
                std::uint64_t until = UINT64_MAX) const;

private:
    std::vector<ShownProgram> SavesBetween(std::uint64_t from, std::uint64_t to) const;
};

class CProgramGate
{
public:
    CProgramGate(CCommand& command, CAudio_Data& data) : m_command(command), m_data(data) {}

    // What the pump queues next: the change scan's frame, or the level request while a program is awaited.
    std::unique_ptr<CSendData> NextChangeFrame();
    // Whether a request that replaces the program is queued, or its answer is still to be loaded.
    bool IsAwaiting() const { return Awaits(false); }
    // Whether the answer to the read of the current program is still to be merged with what the screen shows:
    // from NoteProgramRead until the answer is loaded, the read ends unanswered or a file replaces the program.
    bool AwaitsRead() const;

    // Something loads the answers (LoadProgram, LoadEffect); until then a gate's wait ends with the answer.
    void AttachLoader() { m_loader = true; }
    // The read of the current program is about to be queued: the user's edits are told from what the screen
    // shows now.
    void NoteProgramRead();
    // The whole program on screen was just replaced (a program file imported), before anything it queues:
    // the answers to the requests queued until now no longer replace it.
    void NoteProgramReplaced();
    // The send queue's head ended (the command object's head-finished hook).
    void OnHeadFinished(const HeadFinished& f);

    // Whether the read of the current program is still to end: answered and loaded, refused, given up or gone.
    bool ReadPending() const { return m_atRead.has_value(); }
    // What the user did since the read was queued; null when no read is pending. Shared with the saves that
    // wait for the read, which may outlive the gate's wait.
    std::shared_ptr<const ReadRecord> Record() const { return m_atRead ? m_atRead->record : nullptr; }
    // Whether a call or the read of the current program is queued, or its answer is still to be loaded.
    bool AwaitsProgram() const { return Awaits(true); }
    // Whether an answer was accepted and is still to be loaded.
    bool HasUnloadedAnswers() const { return !m_answers.empty(); }
    // A save that keeps its place (with this serial) until what it stores is known: the screen at its press
    // takes every answer loaded from now on (TakeSavePicture gives it). During the read what it shows goes to
    // the processor with it, so the read's answer keeps it the user's (see MergeProgram's `sent`).
    void NoteSaveAsked(std::uint64_t serial);
    ShownProgram TakeSavePicture(std::uint64_t serial);
    // The record of the answer last loaded (or found obsolete) and the preset it answered.
    const DevicePreset& LastRecord() const { return m_last.record; }
    int LastPreset() const { return m_last.preset; }

    // Output b is about to take the values of output a, the first of its linked pair: while the read is awaited
    // the link is replayed over its answer, in its place among the user's edits. `copy` copies them.
    void NoteLink(int a, int b, const std::function<void()>& copy);
    // A call or an effect preset is about to be queued: what the user edits from now on is kept over what it
    // brings.
    void NoteRequest();

    // What a reply's message found.
    enum class Answer {
        Stray,    // no reply that ended its request: nothing was loaded, and no request ended here
        Obsolete, // the answer ended its request, but a file replaced the program since: nothing was loaded
        Loaded,
    };
    // A pair of outputs the user linked while the current program was read: the second takes the first one's
    // values; `serial` is the last link's place among the requests.
    struct LinkedPair
    {
        int a = 0;
        int b = 0;
        std::uint64_t serial = 0;
    };
    struct ProgramLoad
    {
        Answer answer = Answer::Stray;
        bool linked = false;              // the user linked pairs while the current program was read
        std::vector<LinkedPair> relink{}; // those the user left linked
    };
    // Loads the program that the answer for `preset` (0: the current program) brought; the crossover fields
    // forced as on every loaded record.
    ProgramLoad LoadProgram(int preset);
    // Loads the effect block that the answer to an effect preset brought.
    Answer LoadEffect();

private:
    CCommand& m_command;
    CAudio_Data& m_data;

    // The read of the current program, until its answer is loaded or it ends unanswered.
    struct AtRead
    {
        std::shared_ptr<ReadRecord> record;
        bool answered = false;
    };
    // A call, an effect preset or a save that waits, with the screen at its press, taken over every answer loaded
    // since.
    struct Mark
    {
        std::uint64_t serial = 0;
        ShownProgram shown{};
    };
    // An accepted answer that is still to be loaded, with the record it brought.
    struct Accepted
    {
        BYTE command = 0;
        BYTE preset = 0;
        std::uint64_t serial = 0; // its request's
        DevicePreset record{};
    };
    // Takes the oldest accepted answer to an effect preset, or to a request for program `preset`.
    std::optional<Accepted> TakeAnswer(bool effect, int preset);
    bool IsObsolete(const Accepted& a) const { return a.serial < m_replacedBefore; }
    // Whether a request that replaces the program (or, unless programOnly, the effect) is queued, or its answer
    // is still to be loaded.
    bool Awaits(bool programOnly) const;
    std::optional<Mark> TakeMark(std::uint64_t serial);
    // The screen at the press of every request asked after the answer just loaded takes that answer, with what
    // the user did before the press over it, as `rebase` gives it.
    // Only the marks asked after `answer` and before `upTo` take it.
    void RebaseMarks(std::uint64_t answer, std::uint64_t upTo,
                     const std::function<ShownProgram(const ShownProgram& atPress, std::uint64_t serial)>& rebase);

    std::optional<AtRead> m_atRead;
    std::vector<Mark> m_marks; // in the order asked
    struct Last
    {
        DevicePreset record{};
        int preset = 0;
    } m_last;
    std::deque<Accepted> m_answers;     // oldest first, as their results arrive
    std::uint64_t m_replacedBefore = 0; // requests with a lower serial were queued before the last import
    bool m_loader = false;
};
