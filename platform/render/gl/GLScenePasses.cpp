// The 3D passes of one camera: the sun's shadow map, then the opaque draws, the sky, and the blended
// draws back to front, into the scene target.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GLRenderer.h"

#include <cstring>

namespace engine {

// Writes into the program in use, so glUseProgram must come first. GL keeps uniform values per
// program, which is why Draw calls this at each program switch. Names the shader lacks have
// location -1, which GL ignores, so most lines need no check.
void GLRenderer::SetFrameUniforms(const GLProgram& p, const ViewPass& v) {
    const FrameData& fr = *frame_;
    const GLFrameUniforms& u = p.u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, v.camera.viewProjection.m);
    glUniformMatrix4fv(u.view, 1, GL_FALSE, v.camera.view.m);
    glUniform3f(u.cameraPos, v.camera.position.x, v.camera.position.y, v.camera.position.z);
    // The light's direction points away from the sun, so it is negated. Without a sun, the up
    // vector keeps the direction a unit vector and black removes its light.
    const Vector3 toSun = fr.haveSun ? -fr.sun.direction.normalized() : Vector3{0, 1, 0};
    const Color sc = fr.haveSun ? fr.sun.color : Color::black();
    glUniform3f(u.sunDir, toSun.x, toSun.y, toSun.z);
    glUniform3f(u.sunColor, sc.r, sc.g, sc.b);
    glUniform3f(u.ambient, fr.ambient.r, fr.ambient.g, fr.ambient.b);
    // The fourth component is the fog switch, 1 or 0.
    glUniform4f(u.fogColor, fr.fogColor.r, fr.fogColor.g, fr.fogColor.b, fr.fog ? 1.0f : 0.0f);
    glUniform4f(u.fogParams, fr.fogParams.x, fr.fogParams.y, fr.fogParams.z, fr.fogParams.w);
    glUniform1f(u.time, fr.time);
    glUniform1f(u.reflectionIntensity, fr.reflection ? fr.reflectionIntensity : 0.0f);
    // Camera axes in world space for billboards: rows of the view matrix.
    glUniform3f(u.camRight, v.camera.view.at(0, 0), v.camera.view.at(0, 1), v.camera.view.at(0, 2));
    glUniform3f(u.camUp, v.camera.view.at(1, 0), v.camera.view.at(1, 1), v.camera.view.at(1, 2));
    float pos[16] = {}, col[16] = {}, dir[16] = {}, par[16] = {};
    const int n = static_cast<int>(fr.lamps.size());
    // Lamp i takes floats 4i to 4i + 3 of each array, so lamp 2 starts at float 8. Slots past the
    // last lamp stay zero, and lampCount carries the number in use.
    for (int i = 0; i < n; ++i) {
        const LightData& l = fr.lamps[i];
        const float pp[4] = {l.position.x, l.position.y, l.position.z, 1};
        const float cc[4] = {l.color.r, l.color.g, l.color.b, 1};
        const float dd[4] = {l.direction.x, l.direction.y, l.direction.z, 0};
        const float qq[4] = {l.range, l.spotCos, float(l.type), 0};
        std::memcpy(pos + 4 * i, pp, 16);
        std::memcpy(col + 4 * i, cc, 16);
        std::memcpy(dir + 4 * i, dd, 16);
        std::memcpy(par + 4 * i, qq, 16);
    }
    glUniform1i(u.lampCount, n);
    if (u.lampPos >= 0) {
        glUniform4fv(u.lampPos, 4, pos);
        glUniform4fv(u.lampColor, 4, col);
        glUniform4fv(u.lampDir, 4, dir);
        glUniform4fv(u.lampParams, 4, par);
    }
    glUniform1f(u.shadowOn, v.shadows ? 1.0f : 0.0f);
    glUniform1f(u.qualityTier, static_cast<float>(frame_->qualityTier));
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, v.shadowMatrix.m);
    glActiveTexture(GL_TEXTURE0 + GLPrograms::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    if (u.reflection >= 0) BindTexture(GLPrograms::kReflectionUnit, fr.reflection);
}

// Draws one item, binding only what differs from the previous draw. It gives up without touching
// the counters when there is no program, the submesh is out of range or there are no indices.
void GLRenderer::Draw(const DrawItem& d, const ViewPass& v, const Shader* overrideShader) {
    const Shader* s = overrideShader ? overrideShader : d.material->shader();
    const GLProgram* p = programs_.Get(s, d.instances != nullptr);
    if (!p) return;
    if (p != current_) {
        glUseProgram(p->id);
        current_ = p;
        SetFrameUniforms(*p, v);
        // Material values were set on the previous program, so the same material has to be bound
        // again for this one.
        currentMaterial_ = nullptr;
    }
    if (!overrideShader && d.material != currentMaterial_) {
        programs_.BindMaterial(*p, d.material, *this);
        currentMaterial_ = d.material;
    }
    // Set on every draw, so no item inherits the culling state of the one before.
    if (d.material->doubleSided || d.billboard || overrideShader)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    const GLMesh& g = resources_.Mesh(*d.mesh, *stats_);
    if (d.submesh >= static_cast<int>(g.ranges.size())) return;
    auto [first, count] = g.ranges[d.submesh];
    // Ranges (0, 36) and (36, 12) become first 0 and count 36 + 12 - 0 = 48, one call in place of
    // two. The submesh check above has already returned for a mesh with no ranges.
    if (d.allSubmeshes) { // the ranges lie one after another in the index buffer
        first = g.ranges.front().first;
        count = g.ranges.back().first + g.ranges.back().second - first;
    }
    if (count == 0) return;
    glBindVertexArray(g.vao);
    // GL wants a byte offset: index 36 of 32-bit indices is byte 144.
    const void* offset = reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4);
    if (d.instances) {
        PrepareInstances(*d.instances, *stats_);
        resources_.BindInstances(*d.instances);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, d.instances->count());
        GLResources::UnbindInstances();
        stats_->instances += d.instances->count();
        stats_->triangles += static_cast<int64_t>(count / 3) * d.instances->count();
    } else {
        // Programs without a model matrix skip the inverse as well.
        if (p->u.model >= 0) {
            glUniformMatrix4fv(p->u.model, 1, GL_FALSE, d.model.m);
            // The inverse transpose keeps normals perpendicular to their surface under uneven
            // scale. A scale of (2, 1, 1) multiplies a normal's x by 0.5. Only the upper 3x3 is
            // sent, so m[3] and m[7] are left out.
            const Matrix4x4 nm = d.model.inverse().transpose();
            const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5],
                                 nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
            glUniformMatrix3fv(p->u.normalMatrix, 1, GL_FALSE, n3);
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
        stats_->triangles += count / 3;
    }
    stats_->drawCalls++;
}

// Draws the casters through Draw, with the sun's matrix in the place of the camera's and one
// shader for all materials.
void GLRenderer::ShadowPass(const ViewPass& v) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowRes_, shadowRes_);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Pushes stored depths slightly away from the light so that lit surfaces do not shadow
    // themselves. It is switched off at the end, or the main pass would be shifted too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    ViewPass sv;
    sv.camera.viewProjection = v.shadowMatrix;
    sv.camera.view = Matrix4x4::identity();
    // Forces the next Draw to send frame uniforms, even for a program last used with another view.
    current_ = nullptr;
    // The shadow map must not be bound for sampling while it is being drawn.
    glActiveTexture(GL_TEXTURE0 + GLPrograms::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    static const Shader* const shadowShader = Shader::Find("Hidden/Shadow");
    for (const DrawItem& d : v.shadowCasters) {
        if (!d.castShadows) continue;
        // Draw can return without drawing, so the difference is added instead of one per caster.
        // Shadow draws count in both totals.
        const int before = stats_->drawCalls;
        Draw(d, sv, shadowShader);
        stats_->shadowDrawCalls += stats_->drawCalls - before;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The order is opaque, sky, blended: the sky then fills only pixels no opaque surface covered, and
// blended surfaces mix with what is behind them.
void GLRenderer::MainPass(const ViewPass& v) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(v.x, v.y, v.width, v.height);
    // glClear ignores the viewport. The scissor keeps the clear inside this camera's rectangle, so
    // what other cameras drew elsewhere in the target remains.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (v.clearColor) {
        glClearColor(v.background.r, v.background.g, v.background.b, 1);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (v.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    current_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly at the far plane, the same depth as a cleared pixel, so GL_LESS would
    // reject it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    for (const DrawItem& d : v.opaque)
        Draw(d, v, nullptr);
    if (v.sky) DrawSky(v);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they cannot cut out
    // blended surfaces drawn after them.
    glDepthMask(GL_FALSE);
    for (const DrawItem& d : v.transparent)
        Draw(d, v, nullptr);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::DrawSky(const ViewPass& v) {
    // A full-screen triangle at the far plane; the shader turns each pixel into a view direction.
    const GLProgram* p = programs_.Get(v.sky->shader(), false);
    if (!p) return;
    glUseProgram(p->id);
    current_ = p;
    SetFrameUniforms(*p, v);
    programs_.BindMaterial(*p, v.sky, *this);
    currentMaterial_ = v.sky;
    Matrix4x4 rot = v.camera.view;
    // Elements 12 to 14 hold the translation. Without it the sky depends only on where the camera
    // looks and not on where it stands.
    rot.m[12] = rot.m[13] = rot.m[14] = 0;
    const Matrix4x4 inv = (v.camera.projection * rot).inverse();
    glUniformMatrix4fv(p->u.invViewProj, 1, GL_FALSE, inv.m);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    stats_->drawCalls++;
    // Makes the next Draw set up its program and material from the start.
    current_ = nullptr;
}

} // namespace engine
