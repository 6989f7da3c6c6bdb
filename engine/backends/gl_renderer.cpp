/*
 * Draws frames with OpenGL into an offscreen target, which Present copies to the window's
 * framebuffer and Screenshot reads back. A frame runs BeginFrame, then DrawCamera for the cameras
 * and DrawOverlay, then EndFrame; each camera draws its meshes first and its canvases over them.
 * Meshes go out one draw at a time, while 2D items become quads in one vertex buffer, split into
 * batches where the texture changes. GPU copies of textures and meshes are made on first use,
 * keyed by id and version, and dropped once their owners are gone. The calls need a current GL
 * context.
 */
#include "engine/backends/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/internal/glyph_atlas.h"
#include "engine/platform/log.h"
#include "engine/backends/null_renderer.h"

namespace Engine {

namespace {

// ---- shaders (the subset shared by GLSL 330 core and GLSL ES 300) ----

const char* kShape2DVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
layout(location = 7) in vec4 aClip;
layout(location = 8) in float aEffect;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec2 vNdc;
flat out vec2 vHalf;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vClip;
flat out float vEffect;
void main() {
    vLocal = aLocal; vUv = aUv; vColor = aColor; vNdc = aPos;
    vHalf = aHalf; vShape = aShape; vFill = aFill; vClip = aClip; vEffect = aEffect;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// One program draws the 2D shapes, sprites and text, chosen per quad by vShape.x. Kinds 1 to 4
// compute a signed distance d, negative inside, and turn it into coverage over about one pixel:
// with w the change of d per pixel, d = 0 gives 0.5, d = -w/2 gives 1 and d = w/2 gives 0. Kinds 5
// and 6 multiply by the texture, and 7 takes its red channel as alpha. Kind 0 is a plain filled
// rectangle.
const char* kShape2DFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec2 vNdc;
flat in vec2 vHalf;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vClip;
flat in float vEffect;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;

const float PI = 3.14159265;

float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - vec2(r)) - r; }
float sdTriangle(vec2 p, float r) {
    const float k = 1.7320508;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}
float sdHexagon(vec2 p, float r) {
    const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
    p = abs(p);
    p -= 2.0 * min(dot(k.xy, p), 0.0) * k.xy;
    p -= vec2(clamp(p.x, -k.z * r, k.z * r), r);
    return length(p) * sign(p.y);
}
float screwHead(vec2 p, float R, int shape) {
    if (shape == 0) {
        float arm = R * 0.34;
        float round = R * 0.1;
        return min(sdRoundBox(p, vec2(R, arm), round), sdRoundBox(p, vec2(arm, R), round));
    }
    if (shape == 1) return sdTriangle(p + vec2(0.0, R * 0.25), R * 0.866025404 * 1.15);
    if (shape == 2) return sdRoundBox(p, vec2(R * 0.85), R * 0.12);
    return sdHexagon(p, R * 0.866025404);
}
float outline(float d, float border) {
    return border > 0.0 ? abs(d + border * 0.5) - border * 0.5 : d;
}
bool cutByFill(vec2 n, vec2 p) {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (method == 1) return origin == 0 ? n.x > amount : n.x < 1.0 - amount;
    if (method == 2) return origin == 0 ? n.y > amount : n.y < 1.0 - amount;
    if (method == 3) {
        if (amount >= 1.0) return false;
        if (amount <= 0.0) return true;
        vec2 q = p / max(vHalf, vec2(1e-4));
        float start = origin == 0 ? -0.5 * PI : (origin == 1 ? 0.0 : (origin == 2 ? 0.5 * PI : PI));
        float a = atan(q.y, q.x) - start;
        if (vFill.w > 0.5) a = -a;
        a = mod(a + 4.0 * PI, 2.0 * PI);
        return a > amount * 2.0 * PI;
    }
    return false;
}
void main() {
    // Sampling and derivatives come first, while every pixel of the quad is still running.
    int kind = int(vShape.x + 0.5);
    vec4 tex = texture(uTex, vUv);
    float R = min(vHalf.x, vHalf.y);
    float d = -1.0;
    if (kind == 1) d = outline(sdRoundBox(vLocal, vHalf, vShape.y), vShape.z);
    else if (kind == 2) d = length(vLocal) - R;
    else if (kind == 3) d = abs(length(vLocal) - (R - vShape.z * 0.5)) - vShape.z * 0.5;
    else if (kind == 4) d = outline(screwHead(vLocal, R, int(vShape.w + 0.5)), vShape.z);
    float w = max(fwidth(d), 1e-4);
    if (vNdc.x < vClip.x || vNdc.y < vClip.y || vNdc.x > vClip.z || vNdc.y > vClip.w) discard;
    vec2 n = (vLocal / max(vHalf, vec2(1e-4))) * 0.5 + 0.5;
    if (cutByFill(n, vLocal)) discard;
    vec4 c = vColor;
    if (kind == 5 || kind == 6) c *= tex;
    else if (kind == 7) c.a *= tex.r;
    if (kind >= 1 && kind <= 4) c.a *= clamp(0.5 - d / w, 0.0, 1.0);
    if (c.a <= 0.0) discard;
    // The grey look (UI/UIGrey): what would be drawn, as its luminance.
    if (vEffect > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    oColor = c;
}
)";

// Normals go through their own matrix because a world matrix with uneven scale would tilt them off
// the surface. They are not normalised here, since interpolation would shorten them again; the
// fragment shader does it.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// The light is added up per pixel as ambient plus light colour times the cosine between normal and
// light, floored at 0 for faces turned away. With ambient 0.2, light 0.8 and a cosine of 0.5 the
// base colour is scaled by 0.6. Alpha is not changed by the light.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 base = uColor * texture(uTex, vUv);
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        base.rgb *= uAmbient + uLightColor * diffuse;
    }
    oColor = base;
}
)";

// Passes on two positions: vLocal, before the world matrix, feeds the dissolve noise, and vWorld
// gives the direction to the eye for the highlights. Its attribute locations match kMeshVertex, so
// one mesh VAO serves both programs.
const char* kVehicleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec3 vLocal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLocal = aPos;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Modes: 0 the vehicle body, 1 a decal, 2 the plain dissolve stand-in.
const char* kVehicleFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec3 vLocal;
uniform int uMode;
uniform vec4 uColor1;
uniform vec4 uColor2;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uMetTex1;
uniform sampler2D uMetTex2;
uniform float uTexInt1;
uniform float uTexInt2;
uniform float uMetInt1;
uniform float uMetInt2;
uniform float uSmooth1;
uniform float uSmooth2;
uniform float uCoat;
uniform float uDisso;
uniform int uDissolveOn;
uniform float uAlphaSwitch;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 oColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// Value noise over the part's own space, so a part dissolves the same way
// wherever it stands.
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

void main() {
    const float edgeWidth = 0.08;
    float showNew;
    float edge = 0.0;
    if (uDissolveOn == 1) {
        float n = clamp(Noise(vLocal * 6.0) * 0.65 + Noise(vLocal * 17.0) * 0.35, 0.0, 0.999);
        float t = clamp(uDisso, 0.0, 1.0) * (1.0 + edgeWidth);
        showNew = n < t - edgeWidth ? 1.0 : 0.0;
        edge = (n >= t - edgeWidth && n < t) ? 1.0 : 0.0;
    } else {
        showNew = uDisso >= 0.5 ? 1.0 : 0.0;
    }
    vec4 tex1 = texture(uTex1, vUv);
    vec4 tex2 = texture(uTex2, vUv);
    vec3 glow = vec3(1.0, 0.55, 0.15) * 2.0;
    if (uMode == 2) {
        if (uDissolveOn == 1 && showNew < 0.5 && edge < 0.5) discard;
        vec4 c = uColor1 * tex1;
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
        oColor = vec4(mix(c.rgb, glow, edge), c.a);
        return;
    }
    if (uMode == 1) {
        vec4 d = mix(tex1, tex2, showNew);
        float a = d.a;
        if (uAlphaSwitch > 0.5) a = a >= 0.5 ? 1.0 : 0.0;
        a = max(a, edge);
        if (a <= 0.0) discard;
        float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
        vec3 c = d.rgb * (uAmbient + uLightColor * diffuse);
        oColor = vec4(mix(c, glow, edge), a);
        return;
    }
    vec3 albedo1 = uColor1.rgb * mix(vec3(1.0), tex1.rgb, uTexInt1);
    vec3 albedo2 = uColor2.rgb * mix(vec3(1.0), tex2.rgb, uTexInt2);
    float metal1 = clamp(uMetInt1 * texture(uMetTex1, vUv).r, 0.0, 1.0);
    float metal2 = clamp(uMetInt2 * texture(uMetTex2, vUv).r, 0.0, 1.0);
    vec3 albedo = mix(albedo1, albedo2, showNew);
    float metal = mix(metal1, metal2, showNew);
    float smoothness = clamp(mix(uSmooth1, uSmooth2, showNew), 0.0, 1.0);
    vec3 N = normalize(vNormal);
    vec3 V = normalize(uEye - vWorld);
    vec3 H = normalize(uToLight + V);
    float ndl = max(dot(N, uToLight), 0.0);
    float ndh = max(dot(N, H), 0.0);
    vec3 diffuseColor = albedo * (1.0 - 0.85 * metal);
    vec3 specColor = mix(vec3(0.04), albedo, metal);
    float shininess = exp2(10.0 * smoothness + 1.0);
    vec3 spec = specColor * pow(ndh, shininess) * (shininess + 8.0) / 25.0 * smoothness;
    vec3 coat = vec3(0.25 * clamp(uCoat, 0.0, 1.0) * pow(ndh, 256.0) * 10.0);
    vec3 c = diffuseColor * (uAmbient + uLightColor * ndl) + (spec + coat) * uLightColor * ndl +
             specColor * uAmbient * metal;
    oColor = vec4(mix(c, glow, edge), 1.0);
}
)";

// Returns 0 and fills error with the driver's log on failure, after deleting the shader. The log
// buffer is zeroed and one byte is held back, so a long log is cut off but still ends in a null.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The header carries the #version line, which must come before any other code, so the shader
// strings have none of their own and one text serves both GL flavours. Returns 0 on failure, with
// the shaders and program deleted.
GLuint Link(const std::string& header, const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here and go away with the program, so this works for the
    // failed link below as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A colour texture with a depth buffer to draw into.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // Reuses the buffers while the size stays the same and remakes them otherwise, so contents do
    // not survive a size change. A remake leaves fbo bound, but the early return binds nothing, so
    // callers bind the target themselves. After a failure fbo is 0, which the drawing code tests,
    // and the next call tries again.
    bool Ensure(int w, int h) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok) {
            LogError("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
            Release();
        }
        return ok;
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
};

// version says which state of the texture was uploaded, and counts only when name is set, since a
// fresh entry also holds version 0. The weak pointer lets Sweep see that the texture is gone
// without keeping it alive.
struct GpuTexture {
    GLuint name = 0;
    int version = 0;
    std::weak_ptr<Texture> owner;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    int version = 0;
    std::weak_ptr<const Mesh> owner;
};

// One 2D vertex: see the attribute list of the 2D shader.
struct Vertex2D {
    float pos[2];
    float local[2];
    float uv[2];
    float color[4];
    // From here on the values are the same at a quad's four corners. They are repeated per vertex,
    // which comes to 25 floats or 100 bytes in all, so that items with different shapes, fills and
    // clips can share one draw call.
    float half[2];
    float shape[4];  // kind, radius, border, head shape
    float fill[4];   // method, amount, origin, clockwise
    float clip[4];   // NDC x0, y0, x1, y1
    float effect;    // DrawEffect
};

// Indexed by the ShapeKind value, so the order of that enum and the kind numbers tested in the 2D
// fragment shader must stay in step; a new kind needs an entry here.
constexpr float kShapeKindValue[] = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace

struct GlRenderer::Impl {
    bool gles = false;
    int width = 1, height = 1;
    Target main;
    Target scaled;
    GLuint shapeProgram = 0, meshProgram = 0, vehicleProgram = 0;
    // Filled by position in Init, so the order of these members must match the list of names
    // there. A location of -1, as for a uniform the driver dropped as unused, makes the matching
    // glUniform call do nothing.
    struct VehicleUniforms {
        GLint mvp = -1, model = -1, normalMatrix = -1, mode = -1, color1 = -1, color2 = -1, tex1 = -1, tex2 = -1,
              metTex1 = -1, metTex2 = -1, texInt1 = -1, texInt2 = -1, metInt1 = -1, metInt2 = -1, smooth1 = -1,
              smooth2 = -1, coat = -1, disso = -1, dissolveOn = -1, alphaSwitch = -1, eye = -1, toLight = -1,
              lightColor = -1, ambient = -1;
    } vu;
    GLint uShapeTex = -1;
    GLint uMvp = -1, uNormalMatrix = -1, uColor = -1, uMeshTex = -1, uToLight = -1, uLightColor = -1, uAmbient = -1,
          uLit = -1;
    GLuint vao2D = 0, vbo2D = 0, ibo2D = 0;
    size_t quadCapacity = 0;
    GLuint whiteTexture = 0;
    GLuint clearTexture = 0;  // a decal layer without a texture shows nothing
    GLuint atlasTexture = 0;
    int atlasUploadedHeight = 0;
    int atlasUploadedGeneration = -1;
    GlyphAtlas atlas{1024, 512};
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    // Names already reported, so that a shader without a built-in version is logged once and not
    // on each draw.
    std::unordered_map<std::string, bool> warnedShaders;
    std::vector<Vertex2D> vertices;
    // Borrowed from the GlRenderer, whose constructor sets it; the draw methods use it without a
    // test.
    RenderStats* stats = nullptr;

    // Runs with whatever part of Init got done: names that are still 0 are skipped. It calls GL,
    // so the context must still be current here.
    ~Impl() {
        main.Release();
        scaled.Release();
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
        for (auto& [id, m] : meshes) ReleaseMesh(m);
        if (whiteTexture) glDeleteTextures(1, &whiteTexture);
        if (clearTexture) glDeleteTextures(1, &clearTexture);
        if (atlasTexture) glDeleteTextures(1, &atlasTexture);
        if (vbo2D) glDeleteBuffers(1, &vbo2D);
        if (ibo2D) glDeleteBuffers(1, &ibo2D);
        if (vao2D) glDeleteVertexArrays(1, &vao2D);
        if (shapeProgram) glDeleteProgram(shapeProgram);
        if (meshProgram) glDeleteProgram(meshProgram);
        if (vehicleProgram) glDeleteProgram(vehicleProgram);
    }

    static void ReleaseMesh(GpuMesh& m) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        m = {};
    }

    // Builds what outlives a single frame: programs, uniform locations, the 2D vertex layout, the
    // two 1x1 textures and the main target. It stops at the first failure and leaves the freeing
    // to the destructor.
    bool Init(std::string& error) {
        const std::string header =
            gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
        shapeProgram = Link(header, kShape2DVertex, kShape2DFragment, error);
        if (!shapeProgram) return false;
        meshProgram = Link(header, kMeshVertex, kMeshFragment, error);
        if (!meshProgram) return false;
        uShapeTex = glGetUniformLocation(shapeProgram, "uTex");
        uMvp = glGetUniformLocation(meshProgram, "uMvp");
        uNormalMatrix = glGetUniformLocation(meshProgram, "uNormalMatrix");
        uColor = glGetUniformLocation(meshProgram, "uColor");
        uMeshTex = glGetUniformLocation(meshProgram, "uTex");
        uToLight = glGetUniformLocation(meshProgram, "uToLight");
        uLightColor = glGetUniformLocation(meshProgram, "uLightColor");
        uAmbient = glGetUniformLocation(meshProgram, "uAmbient");
        uLit = glGetUniformLocation(meshProgram, "uLit");
        vehicleProgram = Link(header, kVehicleVertex, kVehicleFragment, error);
        if (!vehicleProgram) return false;
        auto at = [this](const char* name) { return glGetUniformLocation(vehicleProgram, name); };
        vu = {at("uMvp"), at("uModel"), at("uNormalMatrix"), at("uMode"), at("uColor1"), at("uColor2"),
              at("uTex1"), at("uTex2"), at("uMetTex1"), at("uMetTex2"), at("uTexInt1"), at("uTexInt2"),
              at("uMetInt1"), at("uMetInt2"), at("uSmooth1"), at("uSmooth2"), at("uCoat"), at("uDisso"),
              at("uDissolveOn"), at("uAlphaSwitch"), at("uEye"), at("uToLight"), at("uLightColor"), at("uAmbient")};

        glGenVertexArrays(1, &vao2D);
        glBindVertexArray(vao2D);
        glGenBuffers(1, &vbo2D);
        glGenBuffers(1, &ibo2D);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2D);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo2D);
        const GLsizei stride = sizeof(Vertex2D);
        auto attrib = [&](GLuint index, GLint size, size_t offset) {
            // The VAO remembers vbo2D with each attribute, and the index buffer bound above, so
            // later uploads can replace the buffers' contents and sizes without setting the layout
            // again.
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        };
        attrib(0, 2, offsetof(Vertex2D, pos));
        attrib(1, 2, offsetof(Vertex2D, local));
        attrib(2, 2, offsetof(Vertex2D, uv));
        attrib(3, 4, offsetof(Vertex2D, color));
        attrib(4, 2, offsetof(Vertex2D, half));
        attrib(5, 4, offsetof(Vertex2D, shape));
        attrib(6, 4, offsetof(Vertex2D, fill));
        attrib(7, 4, offsetof(Vertex2D, clip));
        attrib(8, 1, offsetof(Vertex2D, effect));
        glBindVertexArray(0);

        // White is neutral when multiplied, so items and materials without a texture keep their
        // plain colour and need no shader of their own.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        SetSampling(TextureFilter::Nearest);
        const uint8_t clear[4] = {0, 0, 0, 0};
        glGenTextures(1, &clearTexture);
        glBindTexture(GL_TEXTURE_2D, clearTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        SetSampling(TextureFilter::Nearest);
        glGenTextures(1, &atlasTexture);
        if (!main.Ensure(width, height)) {
            error = "could not create the " + std::to_string(width) + "x" + std::to_string(height) + " render target";
            return false;
        }
        return true;
    }

    // Sets the texture bound at the moment. The minifying filter has to be set: GL's default
    // expects mipmaps, which are not made here, and such a texture would count as incomplete.
    static void SetSampling(TextureFilter filter) {
        const GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Frees GPU copies whose textures and meshes nobody holds any more.
    void Sweep() {
        // Called from BeginFrame, before names are gathered into batches, so a name gathered for
        // this frame is not deleted under it. erase hands back the next iterator, since the erased
        // one is no longer valid.
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                ReleaseMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Uploads on first use and again when the version has changed, and otherwise just returns the
    // name. An upload binds the texture on the active unit, but a hit binds nothing, so callers
    // must bind the result themselves. A null texture gives the white one.
    GLuint TextureFor(const std::shared_ptr<Texture>& tex) {
        if (!tex) return whiteTexture;
        GpuTexture& g = textures[tex->Id()];
        if (g.name && g.version == tex->Version()) return g.name;
        if (!g.name) glGenTextures(1, &g.name);
        g.owner = tex;
        g.version = tex->Version();
        const Bitmap& b = tex->Pixels();
        // Bitmaps are stored top row first; GL wants the bottom row first so that v grows upwards.
        std::vector<uint8_t> flipped(b.pixels.size());
        const size_t row = static_cast<size_t>(b.width) * 4;
        for (int y = 0; y < b.height; ++y) {
            std::copy_n(b.pixels.begin() + static_cast<ptrdiff_t>(y * row), row,
                        flipped.begin() + static_cast<ptrdiff_t>((b.height - 1 - y) * row));
        }
        glBindTexture(GL_TEXTURE_2D, g.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        SetSampling(tex->Filter());
        return g.name;
    }

    // Gives the mesh's GPU copy, uploading it when new or changed, or null when there is nothing
    // to draw. The pointer goes into the map: unordered_map keeps it valid while other meshes are
    // added, and entries are erased in Sweep.
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh) {
        if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
        GpuMesh& g = meshes[mesh->Id()];
        if (g.vao && g.version == mesh->Version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.owner = mesh;
        g.version = mesh->Version();
        // Indices past the vertex array would read out of bounds on the GPU: refuse the mesh.
        const auto vertexCount = static_cast<uint32_t>(mesh->vertices.size());
        const bool valid = std::all_of(mesh->indices.begin(), mesh->indices.end(),
                                       [vertexCount](uint32_t i) { return i < vertexCount; });
        if (!valid) {
            LogError("mesh '" + mesh->name + "' has indices past its vertices; it is not drawn");
            // The version is already recorded, so the same mesh is not checked or logged again
            // until it changes. The zero count makes DrawMeshes pass it by.
            g.count = 0;
            return &g;
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        // This binding is stored in the VAO bound above, which is why drawing later needs just the
        // VAO.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(mesh->indices.size());
        return &g;
    }

    // Draws the meshes on the camera's layers in list order, without sorting, into whatever
    // framebuffer is bound. The depth buffer settles overlaps between opaque meshes, while decals
    // blend over what is already there, so they must come after the surface they lie on.
    void DrawMeshes(const RenderFrame& frame, const RenderCamera& camera, float aspect) {
        const glm::mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes: a renderer's later material slots draw the same
        // triangles over its earlier ones.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(meshProgram);
        glUniform1i(uMeshTex, 0);
        glm::vec3 toLight = -frame.light.direction;
        // The direction points the way the light travels, so the vector towards the light is its
        // negative. A length near zero cannot be normalised and would give NaN, so (0, 1, 0) is
        // used instead.
        toLight = glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : glm::vec3(0, 1, 0);
        glUniform3fv(uToLight, 1, glm::value_ptr(toLight));
        const float li = frame.light.intensity;
        glUniform3f(uLightColor, frame.light.color.r * li, frame.light.color.g * li, frame.light.color.b * li);
        glUniform3f(uAmbient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        glActiveTexture(GL_TEXTURE0);
        static const Material fallback;
        const glm::vec3 eye = camera.position;
        const glm::vec3 lightColor(frame.light.color.r * li, frame.light.color.g * li, frame.light.color.b * li);
        bool onMeshProgram = true;
        for (const MeshDraw& m : frame.meshes) {
            if (!camera.DrawsLayer(m.layer)) continue;
            GpuMesh* g = MeshFor(m.mesh);
            if (!g || g->count == 0) continue;
            const Material& mat = m.material ? *m.material : fallback;
            const int vehicleMode = mat.ShaderName() == kVehicleShader         ? 0
                                    : mat.ShaderName() == kVehicleDecalShader ? 1
                                    : mat.ShaderName() == kDissolveShader     ? 2
                                                                              : -1;
            if (vehicleMode >= 0) {
                // These values hold for the whole camera pass and stay in the program, so they are
                // sent at each change to it rather than for each mesh. The texture unit numbers
                // match the bind calls in DrawVehicle.
                if (onMeshProgram) {
                    glUseProgram(vehicleProgram);
                    glUniform3fv(vu.toLight, 1, glm::value_ptr(toLight));
                    glUniform3fv(vu.lightColor, 1, glm::value_ptr(lightColor));
                    glUniform3f(vu.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
                    glUniform3fv(vu.eye, 1, glm::value_ptr(eye));
                    glUniform1i(vu.tex1, 0);
                    glUniform1i(vu.tex2, 1);
                    glUniform1i(vu.metTex1, 2);
                    glUniform1i(vu.metTex2, 3);
                    onMeshProgram = false;
                }
                DrawVehicle(*g, mat, vehicleMode, viewProj, m.world);
                continue;
            }
            if (!onMeshProgram) {
                glUseProgram(meshProgram);
                // DrawVehicle leaves unit 3 active; without this, the texture below would be bound
                // where the mesh program does not sample.
                glActiveTexture(GL_TEXTURE0);
                onMeshProgram = true;
            }
            bool lit = true;
            if (mat.ShaderName() == kUnlitShader) {
                lit = false;
            } else if (mat.ShaderName() != kLitShader && !warnedShaders[mat.ShaderName()]) {
                warnedShaders[mat.ShaderName()] = true;
                LogWarning("shader '" + mat.ShaderName() + "' is not built in; drawing with Lit");
            }
            const glm::mat4 mvp = viewProj * m.world;
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale: with x stretched by 2, a normal's x part is halved. A pure rotation comes
            // through as it is.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.world)));
            glUniformMatrix4fv(uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            const Color c = mat.MainColor();
            glUniform4f(uColor, c.r, c.g, c.b, c.a);
            glUniform1i(uLit, lit ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(mat.MainTexture()));
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
            ++stats->drawCalls;
            ++stats->meshesDrawn;
            stats->triangles += g->count / 3;
        }
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
    }

    // One draw of the vehicle shaders (mode 0 body, 1 decal, 2 dissolve stand-in).
    void DrawVehicle(const GpuMesh& g, const Material& mat, int mode, const glm::mat4& viewProj, const glm::mat4& world) {
        static const int color1 = Material::PropertyToId("_Color1"), color2 = Material::PropertyToId("_Color2"),
                         color = Material::PropertyToId("_Color"), mainTex = Material::PropertyToId("_MainTex"),
                         tex1 = Material::PropertyToId("_MainTex1"), tex2 = Material::PropertyToId("_MainTex2"),
                         texInt1 = Material::PropertyToId("_MainTex1_Int"),
                         texInt2 = Material::PropertyToId("_MainTex2_Int"),
                         metTex1 = Material::PropertyToId("_MainTex1_MetTex"),
                         metTex2 = Material::PropertyToId("_MainTex2_MetTex"),
                         metInt1 = Material::PropertyToId("_MainTex1_Met_Int"),
                         metInt2 = Material::PropertyToId("_MainTex2_Met_Int"),
                         smooth1 = Material::PropertyToId("_SmoothSideA_Int"),
                         smooth2 = Material::PropertyToId("_SmoothSideB_Int"),
                         coat = Material::PropertyToId("_CoatMask"), disso = Material::PropertyToId("_Disso_Int"),
                         alphaSwitch = Material::PropertyToId("_AlphaSwitch_AllOrCuthalf");
        const glm::mat4 mvp = viewProj * world;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        glUniformMatrix4fv(vu.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix4fv(vu.model, 1, GL_FALSE, glm::value_ptr(world));
        glUniformMatrix3fv(vu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform1i(vu.mode, mode);
        // Mode 2 reads _Color and _MainTex, and its shader branch ignores the second set of
        // colours and textures, which are sent all the same.
        const Color c1 = mode == 2 ? mat.GetColor(color, kWhite) : mat.GetColor(color1, kWhite);
        const Color c2 = mat.GetColor(color2, kWhite);
        glUniform4f(vu.color1, c1.r, c1.g, c1.b, c1.a);
        glUniform4f(vu.color2, c2.r, c2.g, c2.b, c2.a);
        glUniform1f(vu.texInt1, mat.GetFloat(texInt1, 1.0f));
        glUniform1f(vu.texInt2, mat.GetFloat(texInt2, 1.0f));
        glUniform1f(vu.metInt1, mat.GetFloat(metInt1, 0.0f));
        glUniform1f(vu.metInt2, mat.GetFloat(metInt2, 0.0f));
        // The shader turns smoothness into a highlight exponent of 2^(10 * s + 1), so the default
        // of 0.3 gives 2^4 = 16, a broad and soft highlight.
        glUniform1f(vu.smooth1, mat.GetFloat(smooth1, 0.3f));
        glUniform1f(vu.smooth2, mat.GetFloat(smooth2, 0.3f));
        glUniform1f(vu.coat, mat.GetFloat(coat, 0.0f));
        // How far the second look has replaced the first. With the keyword on, noise n below 1.08
        // * disso - 0.08 shows the new look and the next 0.08 glows: at 0.5, n < 0.46 is new and
        // 0.46 to 0.54 glows. At 0 nothing has changed and at 1 everything has, since n stays
        // below 1. Mode 2 discards the part not yet reached. With the keyword off, modes 0 and 1
        // switch over at 0.5.
        glUniform1f(vu.disso, mat.GetFloat(disso, 0.0f));
        glUniform1i(vu.dissolveOn, mat.IsKeywordEnabled(kDissolveKeyword) ? 1 : 0);
        glUniform1f(vu.alphaSwitch, mat.GetFloat(alphaSwitch, 0.0f));
        // The unit is made active first, because TextureFor may bind and upload to the active one.
        // A missing decal texture becomes transparent, so its pixels are discarded unless they
        // glow. A missing one elsewhere becomes white, which leaves the colour, or the metal
        // value, to the number alone.
        auto bind = [this](int unit, const std::shared_ptr<Texture>& tex, bool clearWhenMissing) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, !tex && clearWhenMissing ? clearTexture : TextureFor(tex));
        };
        const bool decal = mode == 1;
        bind(0, mat.GetTexture(mode == 2 ? mainTex : tex1), decal);
        bind(1, mat.GetTexture(tex2), decal);
        bind(2, mat.GetTexture(metTex1), false);
        bind(3, mat.GetTexture(metTex2), false);
        if (decal) {
            // Decals blend and leave depth unwritten, but are still tested with GL_LEQUAL, so they
            // show on a surface at the same depth without hiding what is drawn there later. Both
            // settings are put back below because the next mesh expects opaque drawing.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        if (decal) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        ++stats->drawCalls;
        ++stats->meshesDrawn;
        stats->triangles += g.count / 3;
    }

    // ---- 2D ----

    struct Batch {
        // 0 while the batch holds nothing but shapes; the first textured item to join sets it.
        GLuint texture;
        size_t firstQuad, quadCount;
    };

    // What the quads of one item have in common, worked out once. The pointers are borrowed, and
    // the struct lives for one turn of the loop in DrawCanvases.
    struct ItemContext {
        const CanvasPass* canvas;
        const DrawItem2D* item;
        float clip[4];
        glm::vec2 centre;  // rect centre, canvas units
        glm::vec2 half;
        glm::vec2 pivot;   // canvas units
        float cosR, sinR;
    };

    // Maps the canvas view onto -1..1 with y upwards: in a view starting at 0 and 800 wide, x =
    // 200 gives 200 / 800 * 2 - 1 = -0.5. A view size of 0 counts as 1, which avoids dividing by
    // zero.
    glm::vec2 ToNdc(const CanvasPass& c, glm::vec2 p) const {
        const RectF& v = c.view;
        const float w = v.w != 0 ? v.w : 1.0f, h = v.h != 0 ? v.h : 1.0f;
        return {(p.x - v.x) / w * 2.0f - 1.0f, (p.y - v.y) / h * 2.0f - 1.0f};
    }

    ItemContext Context(const CanvasPass& canvas, const DrawItem2D& item) const {
        ItemContext ctx{};
        ctx.canvas = &canvas;
        ctx.item = &item;
        const RectF& r = item.desc.rect;
        ctx.centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        ctx.half = {std::abs(r.w) * 0.5f, std::abs(r.h) * 0.5f};
        ctx.pivot = {r.x + r.w * item.desc.pivot.x, r.y + r.h * item.desc.pivot.y};
        const float a = glm::radians(item.desc.rotation);
        ctx.cosR = std::cos(a);
        ctx.sinR = std::sin(a);
        // The clip is an upright box in NDC that does not turn with the item; the shader compares
        // it with each pixel's own position. Doing this per quad rather than with the scissor lets
        // items with different clips share a batch.
        if (item.clipped) {
            const glm::vec2 lo = ToNdc(canvas, {item.clip.x, item.clip.y});
            const glm::vec2 hi = ToNdc(canvas, {item.clip.XMax(), item.clip.YMax()});
            ctx.clip[0] = lo.x;
            ctx.clip[1] = lo.y;
            ctx.clip[2] = hi.x;
            ctx.clip[3] = hi.y;
        } else {
            // Visible pixels lie within -1..1, so a box of -4..4 cuts nothing.
            ctx.clip[0] = ctx.clip[1] = -4.0f;
            ctx.clip[2] = ctx.clip[3] = 4.0f;
        }
        return ctx;
    }

    // One quad: rect q in canvas units with uv corners (u0, v0) at its lower left and (u1, v1) upper right.
    void EmitQuad(const ItemContext& ctx, RectF q, float u0, float v0, float u1, float v1, Color color) {
        const glm::vec2 corners[4] = {{q.x, q.y}, {q.XMax(), q.y}, {q.XMax(), q.YMax()}, {q.x, q.YMax()}};
        EmitCorners(ctx, corners, u0, v0, u1, v1, color);
    }

    // One quad of any shape: corners lower left, lower right, upper right,
    // upper left in canvas units, taking the uv rect's corners in that order.
    void EmitCorners(const ItemContext& ctx, const glm::vec2 (&corners)[4], float u0, float v0, float u1, float v1,
                     Color color) {
        const DrawItem2D& item = *ctx.item;
        const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) {
            Vertex2D v{};
            // Turns the corner about the pivot. Positive angles run counterclockwise, as y points
            // up: 90 degrees takes an offset of (1, 0) to (0, 1).
            const glm::vec2 d = corners[i] - ctx.pivot;
            const glm::vec2 rotated = ctx.pivot + glm::vec2(d.x * ctx.cosR - d.y * ctx.sinR, d.x * ctx.sinR + d.y * ctx.cosR);
            const glm::vec2 ndc = ToNdc(*ctx.canvas, rotated);
            v.pos[0] = ndc.x;
            v.pos[1] = ndc.y;
            // Taken before rotation, so the distance functions see an upright shape. For glyphs
            // and slices the centre is still the whole item's, so a fill cuts across the item as
            // one and not each quad by itself.
            v.local[0] = corners[i].x - ctx.centre.x;
            v.local[1] = corners[i].y - ctx.centre.y;
            v.uv[0] = uvs[i][0];
            v.uv[1] = uvs[i][1];
            v.color[0] = color.r;
            v.color[1] = color.g;
            v.color[2] = color.b;
            v.color[3] = color.a;
            v.half[0] = ctx.half.x;
            v.half[1] = ctx.half.y;
            v.shape[0] = kShapeKindValue[static_cast<int>(item.kind)];
            v.shape[1] = item.radius;
            v.shape[2] = item.border;
            v.shape[3] = static_cast<float>(item.head);
            // The shader cuts by this number: 1 and 2 along x and y, 3 by angle around the centre.
            // Method 3 starts at the bottom, right, top or left for origins 0 to 3 and runs
            // counterclockwise unless the clockwise flag is set: origin 2 with amount 0.25,
            // clockwise, keeps the quarter from top to right. Other numbers cut nothing.
            v.fill[0] = static_cast<float>(item.desc.fill.method);
            v.fill[1] = item.desc.fill.amount;
            v.fill[2] = static_cast<float>(item.desc.fill.origin);
            v.fill[3] = item.desc.fill.clockwise ? 1.0f : 0.0f;
            std::copy(ctx.clip, ctx.clip + 4, v.clip);
            v.effect = static_cast<float>(item.desc.effect);
            vertices.push_back(v);
        }
    }

    // Cuts the sprite into a 3x3 grid: corners keep their border size, edges stretch one way and
    // the middle both ways. borderScale changes the border on screen but not in the texture, so
    // the uv lines come from the unscaled border.
    void EmitNineSlice(const ItemContext& ctx) {
        const DrawItem2D& item = *ctx.item;
        const Sprite& s = item.sprite;
        const RectF r = item.desc.rect;
        const RectF uv = s.UvRect();
        const float sw = std::max(s.Width(), 1.0f), sh = std::max(s.Height(), 1.0f);
        float l = s.border.left * item.borderScale, rt = s.border.right * item.borderScale;
        float b = s.border.bottom * item.borderScale, t = s.border.top * item.borderScale;
        // Borders wider than the rect shrink together so the corners still meet.
        if (l + rt > r.w && l + rt > 0) {
            // Both shrink by the same factor: borders of 30 and 10 in a rect 20 wide get k = 0.5
            // and become 15 and 5, leaving no middle column.
            const float k = r.w / (l + rt);
            l *= k;
            rt *= k;
        }
        if (b + t > r.h && b + t > 0) {
            const float k = r.h / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {r.x, r.x + l, r.XMax() - rt, r.XMax()};
        const float ys[4] = {r.y, r.y + b, r.YMax() - t, r.YMax()};
        const float us[4] = {uv.x, uv.x + s.border.left / sw * uv.w, uv.x + uv.w - s.border.right / sw * uv.w, uv.x + uv.w};
        const float vs[4] = {uv.y, uv.y + s.border.bottom / sh * uv.h, uv.y + uv.h - s.border.top / sh * uv.h, uv.y + uv.h};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const RectF q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                // A border of 0 or a middle squeezed away gives a cell without area, which would
                // cost vertices and draw nothing.
                if (q.w <= 0 || q.h <= 0) continue;
                EmitQuad(ctx, q, us[i], vs[j], us[i + 1], vs[j + 1], item.desc.color);
            }
        }
    }

    // Writes one quad per visible glyph, from the layout's positions and the atlas entries. It
    // relies on PrepareGlyphs having run, since the atlas size is read once here and a growing
    // atlas would make the uvs of earlier glyphs wrong.
    void EmitText(const ItemContext& ctx) {
        const DrawItem2D& item = *ctx.item;
        if (!item.text) return;
        const RectF r = item.desc.rect;
        const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
        if (!item.text->quads.empty()) {
            // Quads moved by a glyph hook (bent text) replace the upright rectangles.
            for (const GlyphQuad& q : item.text->quads) {
                if (q.glyph >= item.text->glyphs.size()) continue;
                const LaidGlyph& g = item.text->glyphs[q.glyph];
                if (!g.font) continue;
                auto e = atlas.Find(*g.font, g.codepoint, g.pixelSize, g.bold);
                if (!e || e->width == 0 || e->height == 0) continue;
                glm::vec2 corners[4];
                // The hook's corners are relative to the rect's origin, just as g.x and g.y are
                // for upright glyphs below.
                for (int i = 0; i < 4; ++i) corners[i] = q.corners[i] + glm::vec2(r.x, r.y);
                const float u0 = static_cast<float>(e->x) / aw, u1 = static_cast<float>(e->x + e->width) / aw;
                const float vTop = static_cast<float>(e->y) / ah, vBottom = static_cast<float>(e->y + e->height) / ah;
                EmitCorners(ctx, corners, u0, vBottom, u1, vTop, g.color * item.desc.color);
            }
            return;
        }
        for (const LaidGlyph& g : item.text->glyphs) {
            if (!g.font) continue;
            auto e = atlas.Find(*g.font, g.codepoint, g.pixelSize, g.bold);
            if (!e || e->width == 0 || e->height == 0) continue;
            const GlyphInfo& info = g.font->Glyph(g.codepoint, g.pixelSize, g.bold);
            // Bearings go from the pen position to the bitmap's left and top edges. With the pen
            // at y = 100, a bearing of 12 and a height of 15, the quad reaches from 97 to 112, so
            // 3 units hang below the baseline.
            const float x0 = r.x + g.x + static_cast<float>(info.bearingX);
            const float y1 = r.y + g.y + static_cast<float>(info.bearingY);
            const RectF q{x0, y1 - static_cast<float>(e->height), static_cast<float>(e->width), static_cast<float>(e->height)};
            // Atlas rows run top-down as uploaded, so the quad's top takes the entry's first row.
            const float u0 = static_cast<float>(e->x) / aw, u1 = static_cast<float>(e->x + e->width) / aw;
            const float vTop = static_cast<float>(e->y) / ah, vBottom = static_cast<float>(e->y + e->height) / ah;
            EmitQuad(ctx, q, u0, vBottom, u1, vTop, g.color * item.desc.color);
        }
    }

    // Makes sure every glyph of the pass is in the atlas before any UV is
    // computed: the atlas may grow while glyphs are added.
    void PrepareGlyphs(const std::vector<OrderedItem>& items) {
        for (const OrderedItem& o : items) {
            if (o.item->kind != ShapeKind::Text || !o.item->text) continue;
            for (const LaidGlyph& g : o.item->text->glyphs) {
                if (g.font) atlas.Find(*g.font, g.codepoint, g.pixelSize, g.bold);
            }
        }
    }

    // Sends the whole atlas again, but only when Dirty reports a change. It must run after the
    // quads are built, as looking up glyphs may still add some, and before the draw calls. One
    // byte per pixel goes into the red channel, which the shader reads as alpha; the alignment of
    // 1 keeps rows of odd widths from being read as padded.
    void UploadAtlas() {
        if (!atlas.Dirty()) return;
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        SetSampling(TextureFilter::Linear);
        atlas.ClearDirty();
    }

    // Grows the index buffer to at least this many quads by doubling from 1024: 3000 quads give
    // 4096. The indices depend on the quad's position alone, so they are written once per growth
    // and serve each frame's vertices.
    void EnsureQuadIndices(size_t quads) {
        if (quads <= quadCapacity) return;
        size_t cap = std::max<size_t>(1024, quadCapacity);
        while (cap < quads) cap *= 2;
        std::vector<uint32_t> idx(cap * 6);
        for (size_t q = 0; q < cap; ++q) {
            const auto b = static_cast<uint32_t>(q * 4);
            // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6,
            // 4, 6, 7.
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, idx.begin() + static_cast<ptrdiff_t>(q * 6));
        }
        glBindVertexArray(vao2D);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo2D);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        quadCapacity = cap;
    }

    // Turns the canvases into one vertex buffer and a list of batches, then draws them. Sprite
    // textures are uploaded while the quads are built, and the atlas goes up once after that.
    // Items keep the order from OrderCanvasItems, and there is no depth test, so later ones cover
    // earlier ones.
    void DrawCanvases(const std::vector<const CanvasPass*>& canvases) {
        if (canvases.empty()) return;
        const std::vector<OrderedItem> items = OrderCanvasItems(canvases);
        if (items.empty()) return;
        PrepareGlyphs(items);
        // Compared again after the loop: if the number has changed while quads were built, uvs
        // already written may no longer match the atlas.
        const int generation = atlas.Generation();
        vertices.clear();
        std::vector<Batch> batches;
        for (const OrderedItem& o : items) {
            const DrawItem2D& item = *o.item;
            if (item.desc.color.a <= 0.0f) continue;
            if (item.clipped && item.clip.Empty()) continue;
            const ItemContext ctx = Context(*o.canvas, item);
            GLuint texture = 0;  // 0: shapes, which sample nothing and fit any batch
            const size_t before = vertices.size();
            switch (item.kind) {
                case ShapeKind::Sprite:
                    texture = TextureFor(item.sprite.texture);
                    if (item.sprite.texture) {
                        const RectF uv = item.sprite.UvRect();
                        EmitQuad(ctx, item.desc.rect, uv.x, uv.y, uv.XMax(), uv.YMax(), item.desc.color);
                    } else {
                        EmitQuad(ctx, item.desc.rect, 0, 0, 1, 1, item.desc.color);
                    }
                    break;
                case ShapeKind::NineSlice:
                    texture = TextureFor(item.sprite.texture);
                    EmitNineSlice(ctx);
                    break;
                case ShapeKind::Text:
                    texture = atlasTexture;
                    EmitText(ctx);
                    break;
                default:
                    EmitQuad(ctx, item.desc.rect, 0, 0, 1, 1, item.desc.color);
                    break;
            }
            const size_t quads = (vertices.size() - before) / 4;
            if (quads == 0) continue;
            ++stats->items2D;
            const size_t first = before / 4;
            // An item joins the last batch if it has the same texture or if either side needs
            // none, so the order is kept. Shape, sprite A, shape, sprite B gives two batches: the
            // first three share A's texture, and B starts another.
            if (!batches.empty() && (texture == 0 || batches.back().texture == texture || batches.back().texture == 0)) {
                Batch& b = batches.back();
                if (b.texture == 0) b.texture = texture;
                b.quadCount += quads;
            } else {
                batches.push_back({texture, first, quads});
            }
        }
        if (generation != atlas.Generation()) {
            LogWarning("text atlas started over during a frame; some text may be missing this frame");
        }
        if (vertices.empty()) return;
        UploadAtlas();
        EnsureQuadIndices(vertices.size() / 4);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Alpha is blended by its own rule so the target does not turn see-through: alpha 0.5 over
        // 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, while the colour rule would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(shapeProgram);
        glUniform1i(uShapeTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao2D);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2D);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)), vertices.data(),
                     GL_STREAM_DRAW);
        for (const Batch& b : batches) {
            // The shader samples its texture for shapes as well, so a batch of shapes alone gets
            // the white one; the result is not used.
            glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : whiteTexture);
            // The last argument is an offset in bytes into ibo2D: a batch from quad 10 starts at
            // 10 * 6 * 4 = 240.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint32_t)));
            ++stats->drawCalls;
            stats->triangles += static_cast<int>(b.quadCount * 2);
        }
        glBindVertexArray(0);
        // Put back on because a depth clear has no effect while depth writes are off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Copies colour and stretches it to the given size, without keeping the aspect. Both
    // framebuffer bindings are changed, so callers must bind the one they draw to next. A toFbo of
    // 0 is the window.
    static void Blit(const Target& from, GLuint toFbo, int toW, int toH) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toFbo);
        glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, toW, toH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
};

// Needs a current GL context of the kind that gles names, since the flag picks the shader header.
// Sizes below 1 are raised to 1. On failure the half-built Impl frees what it had made, and the
// reason goes to the log and, if given, to error.
std::unique_ptr<GlRenderer> GlRenderer::Create(int width, int height, bool gles, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->gles = gles;
    impl->width = std::max(1, width);
    impl->height = std::max(1, height);
    std::string why;
    if (!impl->Init(why)) {
        LogError("GL renderer could not start: " + why);
        if (error) *error = why;
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Impl is built before the renderer exists, so the pointer to the renderer's counters can be set
// no earlier than here.
GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) { mImpl->stats = &mStats; }

GlRenderer::~GlRenderer() = default;

int GlRenderer::Width() const { return mImpl->width; }
int GlRenderer::Height() const { return mImpl->height; }
int GlRenderer::GlyphAtlasHeight() const { return mImpl->atlas.Height(); }

void GlRenderer::Finish() { glFinish(); }

// Notes the size; the target is remade in the next BeginFrame. It belongs between frames, as the
// viewports use the new size at once while the old target stays.
void GlRenderer::Resize(int width, int height) {
    mImpl->width = std::max(1, width);
    mImpl->height = std::max(1, height);
}

// Frees unused GPU copies, fits the main target to the size and clears it. If the target cannot be
// made, main.fbo is left at 0 and the later draw calls of the frame return without drawing.
void GlRenderer::BeginFrame(const RenderFrame& frame) {
    Impl& r = *mImpl;
    r.Sweep();
    if (!r.main.Ensure(r.width, r.height)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, r.main.fbo);
    glViewport(0, 0, r.width, r.height);
    // glClear obeys both the scissor and the depth mask, so either one left over from before would
    // limit the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.background.r, frame.background.g, frame.background.b, frame.background.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera's meshes and then its canvases, at full size straight into main or, for another
// renderScale, into a second target that is stretched back over main. The aspect comes from the
// full size, so rounding the scaled size does not distort the view.
void GlRenderer::DrawCamera(const RenderFrame& frame, const RenderCamera& camera, float renderScale,
                            const std::vector<const CanvasPass*>& canvases) {
    Impl& r = *mImpl;
    if (!r.main.fbo) return;
    const bool scaled = std::abs(renderScale - 1.0f) > 1e-3f;
    const Target* target = &r.main;
    if (scaled) {
        // At 1280x720 a scale of 0.75 gives 960x540. A scale near 0 still gives 1 pixel, and if
        // the scaled target cannot be made the camera is drawn at full size.
        const int w = std::max(1, static_cast<int>(std::lround(r.width * renderScale)));
        const int h = std::max(1, static_cast<int>(std::lround(r.height * renderScale)));
        if (r.scaled.Ensure(w, h)) {
            // Cameras stack: what earlier cameras drew goes down with this one and back up
            // (unless this camera clears it anyway).
            if (!camera.clearColor) Impl::Blit(r.main, r.scaled.fbo, w, h);
            target = &r.scaled;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(0, 0, target->width, target->height);
    GLbitfield clear = 0;
    if (camera.clearColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearDepth) {
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    r.DrawMeshes(frame, camera, static_cast<float>(r.width) / static_cast<float>(r.height));
    r.DrawCanvases(canvases);
    if (target != &r.main) {
        // This replaces the whole of main. The earlier cameras' picture is not lost, since it was
        // copied into the scaled target first unless this camera clears the colour.
        Impl::Blit(*target, r.main.fbo, r.width, r.height);
        glBindFramebuffer(GL_FRAMEBUFFER, r.main.fbo);
        glViewport(0, 0, r.width, r.height);
    }
}

// Draws on top of the finished cameras at full size and clears nothing; renderScale plays no part.
void GlRenderer::DrawOverlay(const RenderFrame&, const std::vector<const CanvasPass*>& canvases) {
    Impl& r = *mImpl;
    if (!r.main.fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, r.main.fbo);
    glViewport(0, 0, r.width, r.height);
    r.DrawCanvases(canvases);
}

void GlRenderer::EndFrame() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Copies main to the window's framebuffer, stretched to the drawable size. It does not swap
// buffers, which is left to the caller.
void GlRenderer::Present(int drawableWidth, int drawableHeight) {
    Impl& r = *mImpl;
    if (!r.main.fbo) return;
    Impl::Blit(r.main, 0, std::max(1, drawableWidth), std::max(1, drawableHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads main and not the window, so it does not depend on Present and gives the render size.
// Without a main target, as before the first frame, it returns an empty bitmap. glReadPixels waits
// for the drawing to finish.
Bitmap GlRenderer::Screenshot() {
    Impl& r = *mImpl;
    if (!r.main.fbo) return {};
    Bitmap out(r.main.width, r.main.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.main.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(out.pixels.size());
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; screenshots are top row first.
    const size_t row = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        std::copy_n(raw.begin() + static_cast<ptrdiff_t>(y * row), row,
                    out.pixels.begin() + static_cast<ptrdiff_t>((out.height - 1 - y) * row));
    }
    return out;
}

}  // namespace Engine
