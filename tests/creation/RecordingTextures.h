/*
 * Stands in for the real texture work: each call becomes one line of text in a shared list, and
 * tests check the order and arguments of the calls there instead of looking at pixels. Calls that
 * return a task answer with the result of recording, which is false when the text starts with the
 * chosen failure prefix. A failing call is recorded too. The skin call can also be held open for
 * some frames after it is recorded, so that a test can act in the meantime.
 */
#pragma once
// Texture work that records every call in order ("SetBeard HEAD 1 n0 b0.25")
// and can fail a chosen call or hold the live refresh's skin calls open.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "creation/ICustomizationTextures.h"

namespace Korvane::Testing {

class RecordingTextures : public ICustomizationTextures {
public:
    // In the order the calls began, since a call is recorded before any waiting.
    std::vector<std::string> calls;
    // A call whose record starts with this text completes with false.
    std::string failOn;
    // SetSkin waits this many frames before it completes.
    int skinDelayFrames = 0;
    // The answer HasComposer gives for whichever generator is asked about.
    bool composers = true;

    static const char* Name(ETexGen g) {
        // Indexed by the numeric value of ETexGen, so the names have to stay in the order of the
        // enumerators and cover them all.
        static const char* names[] = {"HEAD",  "HEAD_NORMAL", "TORSO", "TORSO_NORMAL",
                                      "HANDS", "LEGS",        "HAIR",  "BEARD"};
        return names[static_cast<int>(g)];
    }
    // Matches by prefix, so "SetBeard HEAD" also counts the calls for HEAD_NORMAL. A following
    // space, as in "SetBeard HEAD ", narrows it to the head alone.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Calls from the first one starting with from on.
    std::vector<std::string> From(const std::string& prefix) const {
        // Returns a copy from the first match to the end, including later calls that do not match.
        // Without a match the list is empty.
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0)
                return {calls.begin() + static_cast<long>(i), calls.end()};
        return {};
    }

    void InstantiateTextures() override { Log("InstantiateTextures"); }
    Platform::Task<bool> AssignRenderTextures() override { co_return Log("AssignRenderTextures"); }
    Platform::Task<bool> RenderCustomizedTextures() override {
        co_return Log("RenderCustomizedTextures");
    }
    bool HasComposer(ETexGen) const override { return composers; }
    Platform::Task<bool> SetSkin(ETexGen g, EObjectSlot, float african, float asian,
                                 float caucasian) override {
        // Recorded, and its result fixed, before the wait: changing failOn while the call is held
        // open no longer affects it.
        const bool ok =
            Log(Text("SetSkin", g) + " " + F(african) + " " + F(asian) + " " + F(caucasian));
        // With a delay of 0 the loop body never runs, and the call completes without giving up a
        // frame.
        for (int i = skinDelayFrames; i > 0; --i) co_await Platform::Tasks::NextFrame();
        co_return ok;
    }
    Platform::Task<bool> Render(ETexGen g) override { co_return Log(Text("Render", g)); }
    Platform::Task<bool> SetHair(int index, float w, float r, float y, float b) override {
        co_return Log("SetHair " + std::to_string(index) + Weights(w, r, y, b));
    }
    Platform::Task<bool> SetBeard(ETexGen g, int index, bool normal, float w, float r, float y,
                                  float b) override {
        // A call for the head with index 1, normal set and only the last weight at 0.25 reads
        // "SetBeard HEAD 1 n w0 r0 y0 b0.25". Without normal the " n" is missing.
        co_return Log(Text("SetBeard", g) + " " + std::to_string(index) + (normal ? " n" : "") +
                      Weights(w, r, y, b));
    }
    Platform::Task<bool> SetEyebrows(ETexGen g, int index, bool normal, float w, float r, float y,
                                     float b) override {
        co_return Log(Text("SetEyebrows", g) + " " + std::to_string(index) + (normal ? " n" : "") +
                      Weights(w, r, y, b));
    }
    // Only the red part of the colour is recorded, so colours that differ elsewhere give the same
    // text.
    void SetEyes(const glm::vec4& c) override { Log("SetEyes " + F(c.r)); }
    Platform::Task<bool> RenderEyes() override { co_return Log("RenderEyes"); }
    void SetFaceScar(ETexGen g, int index, bool normal) override {
        Log(Text("SetFaceScar", g) + " " + std::to_string(index) + (normal ? " n" : ""));
    }
    void SetFacePaint(int index) override { Log("SetFacePaint " + std::to_string(index)); }
    void SetTorsoScar(ETexGen g, int index, bool normal) override {
        Log(Text("SetTorsoScar", g) + " " + std::to_string(index) + (normal ? " n" : ""));
    }
    void SetTorsoPaint(int index) override { Log("SetTorsoPaint " + std::to_string(index)); }
    Platform::Task<bool> SetWrinkles(ETexGen g, bool normal, float v) override {
        co_return Log(Text("SetWrinkles", g) + (normal ? " n " : " ") + F(v));
    }
    Platform::Task<bool> RenderHead(ETexGen g) override { co_return Log(Text("RenderHead", g)); }
    Platform::Task<bool> RenderTorso(ETexGen g) override { co_return Log(Text("RenderTorso", g)); }
    void DisableTag(ETexGen g, const std::vector<std::string>& tags) override {
        std::string text = Text("DisableTag", g);
        // Tags are joined in the order given, so the same tags in another order make a different
        // record.
        for (const std::string& t : tags) text += " " + t;
        Log(text);
    }
    void EnableBeard() override { Log("EnableBeard"); }
    void DisableBeard() override { Log("DisableBeard"); }
    void SetLastBeardIndex(ETexGen g, int index) override {
        Log(Text("SetLastBeardIndex", g) + " " + std::to_string(index));
    }

private:
    bool Log(std::string call) {
        // The empty check is needed because an empty prefix matches every text and would fail all
        // calls. The comparison also has to come before the text is moved into the list. Methods
        // without a result ignore the answer, so failOn has no effect on them.
        const bool fail = !failOn.empty() && call.rfind(failOn, 0) == 0;
        calls.push_back(std::move(call));
        return !fail;
    }
    static std::string Text(const char* what, ETexGen g) {
        return std::string(what) + " " + Name(g);
    }
    // Stream output keeps numbers short, 0.25 as "0.25" and 1 as "1", where std::to_string would
    // write six decimals and make the expected texts clumsy.
    static std::string F(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    static std::string Weights(float w, float r, float y, float b) {
        return " w" + F(w) + " r" + F(r) + " y" + F(y) + " b" + F(b);
    }
};

}  // namespace Korvane::Testing
