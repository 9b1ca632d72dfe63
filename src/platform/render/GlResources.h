// GPU copies of meshes and images, made on first draw and again when the CPU side changes;
// dropped once nothing on the CPU side holds the original any more.
#pragma once

#include "platform/render/GlApi.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Mesh.h"

namespace platform::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<SubMesh> submeshes;
  bool faceted = false;
};

class MeshCache {
 public:
  ~MeshCache();
  const GpuMesh& Get(const MeshRef& mesh);
  // Frees GPU copies of meshes nobody holds any more.
  void Purge();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    uint64_t version = 0;
    GpuMesh gpu;
  };
  static void Upload(const Mesh& m, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);
  std::unordered_map<const Mesh*, Entry> entries_;
};

class TextureCache {
 public:
  ~TextureCache();
  // The texture for an image (a white texel for none).
  GLuint Get(const ImageRef& image);
  void Purge();

 private:
  struct Entry {
    std::weak_ptr<Image> source;
    uint64_t version = 0;
    int width = 0, height = 0;
    GLuint texture = 0;
  };
  std::unordered_map<const Image*, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace platform::gl
