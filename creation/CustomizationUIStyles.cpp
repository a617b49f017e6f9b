// The creation screen's style settings: the edit each of the seven grids
// makes, the part the model wears and the generator layers re-painted.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "creation/CustomizationUI.h"
#include "creation/ICustomizationTextures.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CustomizationUI";

}  // namespace

// Runs one style edit from start to end: the model leaves the view, the edit re-paints its layers,
// the textures are assigned, the character is refreshed and the model comes back. Once ok turns
// false the assigning and refreshing are skipped, yet the one-frame wait, the return to view and
// the closing of the grid happen either way, so a caller learns the outcome only from the returned
// bool.
Platform::Task<bool> CustomizationUI::UpdateSetting(ECurrentSetting setting) {
    SetOffScreenPosition();
    Platform::Trace::Emit("creation_setting", {{"setting", SettingName(setting)},
                                               {"index", [&] {
                                                    // The record must exist before it is dereferenced,
                                                    // and this trace runs ahead of the edits that also
                                                    // set it up. A setting without a field is traced
                                                    // with index -1.
                                                    InitializeCustomizableData();
                                                    const int* field =
                                                        SettingField(*m_customizableData, setting);
                                                    return field ? *field : -1;
                                                }()}});
    bool ok = true;
    switch (setting) {
        case ECurrentSetting::BEARD:
            ok = co_await ChangeBeard();
            break;
        case ECurrentSetting::HAIR:
            ok = co_await ChangeHair();
            break;
        case ECurrentSetting::EYEBROWS:
            ok = co_await ChangeEyebrows();
            // Eyebrows, face scars and face paint each render the head and are then followed by
            // the wrinkles. The check keeps a failed edit's false from being overwritten by a
            // wrinkle pass that succeeds.
            if (ok)
                ok = co_await ChangeWrinkles();
            break;
        case ECurrentSetting::FACE_SCARS:
            ok = co_await ChangeFaceScars();
            if (ok)
                ok = co_await ChangeWrinkles();
            break;
        case ECurrentSetting::FACE_PAINT:
            ok = co_await ChangeFacePaints();
            if (ok)
                ok = co_await ChangeWrinkles();
            break;
        case ECurrentSetting::TORSO_SCARS:
            ok = co_await ChangeTorsoScars();
            break;
        case ECurrentSetting::TORSO_PAINT:
            ok = co_await ChangeTorsoPaints();
            break;
        // No edit runs for these two, but ok stays true, so the textures are still assigned, the
        // character updated and m_changesMade set.
        case ECurrentSetting::NONE:
        case ECurrentSetting::WRINKLES:
            break;
    }
    // Done once here, after the edit's awaited renders, instead of inside each edit. Without a
    // generator the edits return true early and this step is skipped.
    if (ok && m_texGenController)
        ok = co_await m_texGenController->AssignRenderTextures();
    if (ok) {
        // Looked up again after the awaits above rather than held across them, since the model may
        // have gone while the edit was suspended.
        if (FightCharacter* model = m_fightChar.Get())
            co_await model->UpdateCharacter(true);
        m_changesMade = true;
    } else {
        // Left busy, the screen would hold the model out of view for good.
        Platform::Log::Error(K_TAG, "the " + std::string(SettingName(setting)) +
                                        " edit failed; the screen leaves its busy state");
    }
    co_await Platform::Tasks::NextFrame();
    SetOnScreenPosition();
    // Draggable::Update returns early while this flag is set, so the colour pickers respond again
    // from here on.
    m_gridOpen = false;
    co_return ok;
}

// Maps a style index to the id of the part the model wears. HAIR reads HairConnections and any
// other setting falls through to BeardConnections, so only hair and beard make sense here. A
// missing database and an unknown index both give 0, but only the unknown index is logged.
int CustomizationUI::SharedPartId(ECurrentSetting setting, int index) const {
    const CustomizationDatabase* database = CustomizationDatabase::GetInstance();
    if (!database)
        return 0;
    const auto& table = setting == ECurrentSetting::HAIR ? database->CommonData.HairConnections
                                                         : database->CommonData.BeardConnections;
    const auto found = table.find(index);
    if (found == table.end()) {
        Platform::Log::Warning(K_TAG, "no part for " + std::string(SettingName(setting)) +
                                          " style " + std::to_string(index) + "; the empty part");
        return 0;
    }
    return found->second;
}

// Style 1 is painted into the head textures, while the other styles use the separate BEARD
// texture. Each branch therefore first switches off what the other one shows: style 1 disables the
// beard, the rest disable the stubble tags on the head.
Platform::Task<bool> CustomizationUI::ChangeBeard() {
    InitializeCustomizableData();
    const CharacterCustomizableData& d = *m_customizableData;
    // Copied before the generator check, so the screen's index follows the record even when there
    // is nothing to paint.
    m_facialHairIndex = d.FacialHairIndex;
    const int index = d.FacialHairIndex;
    if (FightCharacter* model = m_fightChar.Get())
        model->SetItem(
            model->GetSharedInventoryItemFromExcelId(SharedPartId(ECurrentSetting::BEARD, index)),
            "beard", EObjectSlot::BEARD);
    // A copy of the shared pointer, so the generator stays alive across the awaits below even if
    // the member is reset meanwhile. The other edits do the same.
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    // The weights are copied out of the record before the first await, so the HEAD and HEAD_NORMAL
    // passes of one edit use the same colour.
    const float W = d.WhiteHairColorValue, R = d.RedHairColorValue, Y = d.YellowHairColorValue,
                B = d.BlackHairColorValue;
    if (index == 1) {
        tex->DisableBeard();
        bool ok = co_await tex->SetBeard(ETexGen::HEAD, 1, false, W, R, Y, B);
        if (ok)
            ok = co_await tex->RenderHead(ETexGen::HEAD);
        // The flag is true for the HEAD_NORMAL target and false for the colour target, here and in
        // the eyebrow and scar calls. Each layer is set before its own render, and the first false
        // ends the chain.
        if (ok)
            ok = co_await tex->SetBeard(ETexGen::HEAD_NORMAL, 1, true, W, R, Y, B);
        if (ok)
            ok = co_await tex->RenderHead(ETexGen::HEAD_NORMAL);
        co_return ok;
    }
    tex->DisableTag(ETexGen::HEAD, K_STUBBLE_TAGS);
    tex->EnableBeard();
    // B goes unused on this path: the last weight is a fixed 1, as it is in ChangeHair. Only the
    // styles painted on the head pass the record's black value.
    const bool ok = co_await tex->SetBeard(ETexGen::BEARD, index, false, W, R, Y, 1);
    co_return ok;
}

// Swaps the worn part first, which needs only the model, then colours it through the generator.
// With no model the colouring still runs, and with no generator the part still changes.
Platform::Task<bool> CustomizationUI::ChangeHair() {
    InitializeCustomizableData();
    const CharacterCustomizableData& d = *m_customizableData;
    m_hairIndex = d.HairIndex;
    if (FightCharacter* model = m_fightChar.Get())
        model->SetItem(model->GetSharedInventoryItemFromExcelId(
                           SharedPartId(ECurrentSetting::HAIR, d.HairIndex)),
                       "hair", EObjectSlot::HAIR);
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    const bool ok = co_await tex->SetHair(d.HairIndex, d.WhiteHairColorValue, d.RedHairColorValue,
                                          d.YellowHairColorValue, 1);
    co_return ok;
}

// No part is worn for eyebrows; they exist only as layers on the head. Both layers are set before
// either texture is rendered, so a failed set leaves both renders undone.
Platform::Task<bool> CustomizationUI::ChangeEyebrows() {
    InitializeCustomizableData();
    const CharacterCustomizableData& d = *m_customizableData;
    m_eyebrowsIndex = d.EyebrowsIndex;
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    const float W = d.WhiteHairColorValue, R = d.RedHairColorValue, Y = d.YellowHairColorValue,
                B = d.BlackHairColorValue;
    bool ok = co_await tex->SetEyebrows(ETexGen::HEAD, d.EyebrowsIndex, false, W, R, Y, B);
    if (ok)
        ok = co_await tex->SetEyebrows(ETexGen::HEAD_NORMAL, d.EyebrowsIndex, true, W, R, Y, B);
    if (ok)
        ok = co_await tex->RenderHead(ETexGen::HEAD);
    if (ok)
        ok = co_await tex->RenderHead(ETexGen::HEAD_NORMAL);
    co_return ok;
}

// SetFaceScar returns nothing to await or check, so success depends on the two renders alone.
Platform::Task<bool> CustomizationUI::ChangeFaceScars() {
    InitializeCustomizableData();
    m_faceScarsIndex = m_customizableData->FaceScarsIndex;
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    tex->SetFaceScar(ETexGen::HEAD, m_faceScarsIndex, false);
    tex->SetFaceScar(ETexGen::HEAD_NORMAL, m_faceScarsIndex, true);
    bool ok = co_await tex->RenderHead(ETexGen::HEAD);
    if (ok)
        ok = co_await tex->RenderHead(ETexGen::HEAD_NORMAL);
    co_return ok;
}

// Paint touches only the HEAD texture, so unlike scars it needs no HEAD_NORMAL pass.
Platform::Task<bool> CustomizationUI::ChangeFacePaints() {
    InitializeCustomizableData();
    m_facePaintIndex = m_customizableData->FacePaintIndex;
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    tex->SetFacePaint(m_facePaintIndex);
    const bool ok = co_await tex->RenderHead(ETexGen::HEAD);
    co_return ok;
}

// The torso counterpart of ChangeFaceScars: the same index goes to the TORSO and TORSO_NORMAL
// layers, then both are rendered. UpdateSetting adds no wrinkle pass after it.
Platform::Task<bool> CustomizationUI::ChangeTorsoScars() {
    InitializeCustomizableData();
    m_torsoScarsIndex = m_customizableData->TorsoScarsIndex;
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    tex->SetTorsoScar(ETexGen::TORSO, m_torsoScarsIndex, false);
    tex->SetTorsoScar(ETexGen::TORSO_NORMAL, m_torsoScarsIndex, true);
    bool ok = co_await tex->RenderTorso(ETexGen::TORSO);
    if (ok)
        ok = co_await tex->RenderTorso(ETexGen::TORSO_NORMAL);
    co_return ok;
}

Platform::Task<bool> CustomizationUI::ChangeTorsoPaints() {
    InitializeCustomizableData();
    m_torsoPaintIndex = m_customizableData->TorsoPaintIndex;
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    tex->SetTorsoPaint(m_torsoPaintIndex);
    const bool ok = co_await tex->RenderTorso(ETexGen::TORSO);
    co_return ok;
}

}  // namespace Korvane
