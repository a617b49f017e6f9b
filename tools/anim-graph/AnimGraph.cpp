/*
 * Turns a loaded animator controller into indented text in one pass, reading the controller and
 * changing nothing. FormatAnimatorGraph walks the parameters and then each layer with its states,
 * and asks the small helpers above it for the text of a single condition, transition, default
 * value or event. The helpers keep no state, so their order of calls matters only for the order of
 * the output. Floating-point values go through Num, which fixes their spelling, while the fields
 * of behaviours are written as the JSON library dumps them.
 */
#include "tools/anim-graph/AnimGraph.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"

namespace Korvane::Tools {

using namespace Platform::Anim;

namespace {

// Shortest text that reads back as the same value at three decimals:
// 1 -> "1", 0.25 -> "0.25", 0.3333 -> "0.333".
std::string Num(double v) {
    // Handled first so that the spelling does not depend on the C library. NaN fails both
    // comparisons and so ends as "nan".
    if (!std::isfinite(v))
        return v > 0 ? "inf" : (v < 0 ? "-inf" : "nan");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    // "%.3f" always writes a point, so stripping zeros stops there at the latest and cannot eat
    // into the whole part: "100.000" becomes "100." and then "100".
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A small negative value rounds to "-0.000" and is stripped to "-0"; without this, -0.0004 and
    // 0 would print differently.
    if (s == "-0")
        s = "0";
    return s;
}

// Appended piece by piece: prepending "(" to a temporary made GCC 12 see an
// overlapping copy of an impossible size (-Wrestrict) in the optimised build.
std::string Vec(const glm::vec3& v) {
    std::string out = "(";
    out += Num(v.x);
    out += ", ";
    out += Num(v.y);
    out += ", ";
    out += Num(v.z);
    out += ')';
    return out;
}

std::string ConditionText(const Condition& c) {
    switch (c.mode) {
        case EConditionMode::IF:
            return c.parameter;
        case EConditionMode::IF_NOT:
            return "!" + c.parameter;
        case EConditionMode::GREATER:
            return c.parameter + " > " + Num(c.threshold);
        case EConditionMode::LESS:
            return c.parameter + " < " + Num(c.threshold);
        case EConditionMode::EQUALS:
            return c.parameter + " == " + Num(c.threshold);
        case EConditionMode::NOT_EQUALS:
            return c.parameter + " != " + Num(c.threshold);
    }
    // Reached only by a mode outside the enumerators. With no default case in the switch,
    // compilers can warn when a new enumerator is not handled.
    return c.parameter;
}

// A transition to Run on speed > 0.5 with exit time 0.9 and a fixed duration of 0.25 gives "-> Run
// when speed > 0.5 && time >= 0.9  [0.25 s]".
std::string TransitionText(const Transition& t, bool anyState) {
    std::string out = "-> " + t.to;
    std::string when;
    for (const auto& c : t.conditions) when += (when.empty() ? "" : " && ") + ConditionText(c);
    // The exit time is joined as one more condition, after the others. The std::string is needed
    // because two character literals cannot be added.
    if (t.hasExitTime)
        when += (when.empty() ? "" : " && ") + std::string("time >= ") + Num(t.exitTime);
    out += when.empty() ? "  always" : "  when " + when;
    out += "  [" + Num(t.duration) + (t.fixedDuration ? " s" : " of the source");
    if (t.offset > 0.0f)
        out += ", from " + Num(t.offset);
    // The flag is printed only for any-state transitions; for a state's own transitions it is
    // ignored.
    if (anyState && t.canTransitionToSelf)
        out += ", to itself too";
    return out + "]";
}

// An empty result means there is no default to show, as for triggers, and the caller then leaves
// out the " = ".
std::string DefaultText(const ParameterDef& p) {
    switch (p.type) {
        case EParameterType::FLOAT:
            return Num(p.defaultFloat);
        case EParameterType::INT:
            return std::to_string(p.defaultInt);
        case EParameterType::BOOL:
            return p.defaultBool ? "true" : "false";
        case EParameterType::TRIGGER:
            return "";
    }
    return "";
}

// Arguments that are empty or zero are skipped without a placeholder: "left", 0 and 0.5 give
// Hit("left", 0.5).
std::string EventText(const ClipEvent& e) {
    std::string args;
    // Dumping as JSON adds the quotes and escapes line breaks, so an event stays on one line.
    if (!e.stringParameter.empty())
        args += nlohmann::json(e.stringParameter).dump();
    if (e.intParameter != 0)
        args += (args.empty() ? "" : ", ") + std::to_string(e.intParameter);
    if (e.floatParameter != 0.0f)
        args += (args.empty() ? "" : ", ") + Num(e.floatParameter);
    return e.function + "(" + args + ")";
}

}  // namespace

std::string FormatAnimatorGraph(const AnimatorController& controller) {
    std::ostringstream out;
    out << "controller " << controller.GetName() << "\n";
    out << "parameters\n";
    for (const auto& p : controller.Parameters()) {
        out << "  " << ParameterTypeName(p.type) << " " << p.name;
        const std::string def = DefaultText(p);
        if (!def.empty())
            out << " = " << def;
        out << "\n";
    }
    const auto& layers = controller.Layers();
    for (size_t li = 0; li < layers.size(); ++li) {
        const Layer& layer = layers[li];
        // The default state's index is used unchecked, so every layer must have at least one state
        // and a valid index.
        out << "\nlayer " << li << " " << layer.name << "  weight " << Num(layer.weight)
            << ", starts in " << layer.states[static_cast<size_t>(layer.defaultStateIndex)].name
            << "\n";
        for (const auto& s : layer.states) {
            out << "  state " << s.name;
            if (!s.tag.empty())
                out << " [" << s.tag << "]";
            out << "  " << Num(s.length) << " s" << (s.loop ? ", loop" : "");
            // A speed of 1 changes nothing and is left out, as are empty tags and zero root
            // motion, so only settings that matter show up.
            if (s.speed != 1.0f)
                out << ", speed " << Num(s.speed);
            if (!s.speedParameter.empty())
                out << ", speed x " << s.speedParameter;
            out << "\n";
            // With a blend tree the motion is printed for each child instead, so the state's own
            // value is not shown.
            if (!s.blendTree && s.rootMotion != glm::vec3(0.0f))
                out << "    moves " << Vec(s.rootMotion) << " m/s\n";
            if (s.blendTree) {
                const BlendTree& tree = *s.blendTree;
                // Any type other than SIMPLE_1D counts as 2d here, and its children are placed by
                // a pair of coordinates instead of a threshold.
                out << "    blend " << (tree.type == EBlendTreeType::SIMPLE_1D ? "1d" : "2d")
                    << " on ";
                for (size_t i = 0; i < tree.parameters.size(); ++i)
                    out << (i ? ", " : "") << tree.parameters[i];
                out << "\n";
                for (const auto& child : tree.children) {
                    out << "      at ";
                    if (tree.type == EBlendTreeType::SIMPLE_1D)
                        out << Num(child.threshold);
                    else
                        out << "(" << Num(child.position.x) << ", " << Num(child.position.y) << ")";
                    out << "  " << Num(child.length) << " s";
                    if (child.rootMotion != glm::vec3(0.0f))
                        out << ", moves " << Vec(child.rootMotion) << " m/s";
                    out << "\n";
                }
            }
            for (const auto& e : s.events)
                out << "    at " << Num(e.time) << "  " << EventText(e) << "\n";
            for (const auto& b : s.behaviours) {
                out << "    + " << b.type;
                // The fields may be a null pointer as well as an empty object; both print only the
                // type.
                if (b.fields && !b.fields->empty())
                    out << " " << b.fields->dump();
                out << "\n";
            }
            for (const auto& t : s.transitions) out << "    " << TransitionText(t, false) << "\n";
        }
        if (!layer.anyStateTransitions.empty()) {
            out << "  from any state\n";
            for (const auto& t : layer.anyStateTransitions)
                out << "    " << TransitionText(t, true) << "\n";
        }
    }
    return out.str();
}

}  // namespace Korvane::Tools
