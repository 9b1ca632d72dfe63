/*
 * Keeps GL objects for meshes and images in maps keyed by the source's address. Get is the way in:
 * it finds or creates the entry, compares the weak pointer and version with the source, and
 * uploads when either differs. Purge deletes entries whose source has gone, and the destructors
 * delete the rest. The entries hold plain GL names, so each of these paths needs the GL context to
 * be current.
 */
#include "platform/render/GlResources.h"

#include "platform/render/GlUtil.h"

namespace platform::gl {

namespace {
constexpr GLsizei kStride = 12 * sizeof(float);  // position 3, normal 3, uv 2, colour 4
}

MeshCache::~MeshCache() {
  for (auto& [key, e] : entries_) Free(e.gpu);
}

// Resetting to zero names makes a second call harmless and lets Upload generate new objects.
void MeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = {};
}

void MeshCache::Upload(const Mesh& m, GpuMesh& gpu) {
  const MeshData& d = m.data;
  std::vector<float> v;
  v.reserve(d.positions.size() * 12);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    // Attribute arrays may be shorter than positions or empty; each vertex beyond their end gets a
    // default, here a normal pointing up.
    Vec3 n = i < d.normals.size() ? d.normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < d.uvs.size() ? d.uvs[i] : Vec2(0);
    Color c = i < d.colors.size() ? d.colors[i] : Color{};
    v.insert(v.end(),
             {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  // The vertex array records this index buffer binding, so it must be bound already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  const GLint sizes[4] = {3, 3, 2, 4};
  // The byte offsets come out as 0, 12, 24 and 32, ending at 48, which is kStride. Sizes,
  // interleaving order and shader locations 0 to 3 must change together.
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }
  glBindVertexArray(0);
  gpu.submeshes = d.SubMeshes();
  gpu.faceted = d.faceted;
}

// The mesh must not be null. The reference survives later insertions into the map, but not a Purge
// that erases its entry.
const GpuMesh& MeshCache::Get(const MeshRef& mesh) {
  Entry& e = entries_[mesh.get()];
  // A freed mesh's address can come back for a new one: the expired weak pointer tells them apart.
  bool same = !e.source.expired() && e.source.lock() == mesh;
  if (!same || e.version != mesh->version) {
    Upload(*mesh, e.gpu);
    e.source = mesh;
    e.version = mesh->version;
  }
  return e.gpu;
}

void MeshCache::Purge() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      // Erasing alone would leak the GL objects, since GpuMesh has no destructor to delete them.
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) {
    if (e.texture) glDeleteTextures(1, &e.texture);
  }
  if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const ImageRef& image) {
  // White leaves a colour unchanged when multiplied, so untextured draws can share one texel. It
  // is made on first need and Purge leaves it alone.
  if (!image || !image->HasPixels()) {
    if (!white_) {
      const uint8_t px[4] = {255, 255, 255, 255};
      white_ = MakeTexture(1, 1, px, false);
    }
    return white_;
  }
  Entry& e = entries_[image.get()];
  bool same = !e.source.expired() && e.source.lock() == image;
  if (!same || e.version != image->version || !e.texture) {
    // With an unchanged size the existing storage is overwritten and the texture name stays the
    // same; a new size needs a new texture.
    if (e.texture && e.width == image->width && e.height == image->height) {
      glBindTexture(GL_TEXTURE_2D, e.texture);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                      image->rgba.data());
    } else {
      if (e.texture) glDeleteTextures(1, &e.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      e.texture = MakeTexture(image->width, image->height, image->rgba.data(), true);
    }
    e.source = image;
    e.version = image->version;
    e.width = image->width;
    e.height = image->height;
  }
  return e.texture;
}

void TextureCache::Purge() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl
