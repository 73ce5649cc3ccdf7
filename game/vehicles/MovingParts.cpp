// Linkage parts that keep aiming at (and optionally stretching to) their target.
#include "game/vehicles/MovingParts.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

using engine::Quaternion;
using engine::Vector3;

void MovingParts::UpdateParts() {
    if (!_part) return;
    if (_targetPart) {
        Vector3 d = _targetPart->position() - _part->position();
        // L keeps the first nonzero gap as the rest length, while d follows the current positions.
        float L = CalculateDistance();
        if (_localReferencePoint && _localReferenceFrame && _mainFrame) {
            _targetPart->SetRotation(Quaternion::LookRotation(
                _localReferencePoint->position() - _targetPart->position(), _mainFrame->up()));
            Quaternion q = _targetPart->localRotation();
            // Dropping y and z leaves only the turn about the local X axis; normalizing restores
            // the unit length lost with them.
            _targetPart->SetLocalRotation(Quaternion{q.x, 0, 0, q.w}.normalized());
            _part->SetRotation(Quaternion::LookRotation(_part->position() - _localReferenceFrame->position(),
                                                        _mainFrame->up()));
        } else {
            _part->SetRotation(Quaternion::LookRotation(d * invertZ, _targetPart->up()));
        }
        // A gap of 1.2 against a rest length of 0.8 gives a Z scale of 1.5; a zero L would divide
        // by zero.
        if (scaleZ && L != 0.0f) {
            Vector3 s = _part->localScale();
            _part->SetLocalScale({s.x, s.y, d.magnitude() / L});
        }
        if (_translatingPart) _translatingPart->SetPosition(_targetPart->position());
    } else if (_mainFrame) {
        _part->SetRotation(_mainFrame->rotation());
    }
}

float MovingParts::CalculateDistance() {
    // Zero means not yet measured: a preset _distance is used as it stands, and coincident parts
    // are measured again on the next call.
    if (_distance != 0.0f) return _distance;
    if (_targetPart && _part) _distance = Vector3::Distance(_targetPart->position(), _part->position());
    return _distance;
}
