// Route tubes and ribbons: one instance per curve point; the instance joins its point to the
// next one, so consecutive instances form one continuous body. The shape's own axis (z of the
// cylinder, -1 ... 1) runs from this point to the next; its cross-section is taken through
// u_baseMatrix, where x lies across the line and z points upwards.
#version 130
#extension GL_ARB_texture_rectangle : enable
#extension GL_ARB_draw_instanced : enable
uniform sampler2DRect u_matrixBuffer;
uniform mat4 u_baseMatrix;
uniform mat3 u_baseNormalMatrix;
uniform float u_radius;
uniform vec2 u_uvScale;
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;

void readRecord(float row, out vec3 side, out vec3 tangent, out vec3 up, out vec3 position,
                out vec4 colour, out vec4 extra) {
  vec4 c0 = texture2DRect(u_matrixBuffer, vec2(0.5, row + 0.5));
  vec4 c1 = texture2DRect(u_matrixBuffer, vec2(1.5, row + 0.5));
  vec4 c2 = texture2DRect(u_matrixBuffer, vec2(2.5, row + 0.5));
  vec4 c3 = texture2DRect(u_matrixBuffer, vec2(3.5, row + 0.5));
  extra = texture2DRect(u_matrixBuffer, vec2(4.5, row + 0.5));
  side = c0.xyz;
  tangent = c1.xyz;
  up = c2.xyz;
  position = c3.xyz;
  colour = vec4(c0.w, c1.w, c2.w, c3.w);
}

void main() {
  float instance = float(gl_InstanceID);
  vec3 s0, t0, u0, p0, s1, t1, u1, p1;
  vec4 col0, col1, x0, x1;
  readRecord(instance, s0, t0, u0, p0, col0, x0);
  readRecord(instance + 1.0, s1, t1, u1, p1, col1, x1);
  vec4 local = u_baseMatrix * vec4(gl_Vertex.xy, 0.0, 1.0);
  vec3 n = u_baseNormalMatrix * vec3(gl_Normal.xy, 0.0);
  float along = clamp(gl_Vertex.z * 0.5 + 0.5, 0.0, 1.0);
  vec3 side = normalize(mix(s0, s1, along));
  vec3 up = normalize(mix(u0, u1, along));
  vec3 centre = mix(p0, p1, along);
  // A segment that does not continue (last point, hidden point) collapses to nothing.
  float keep = x0.w;
  vec3 world = centre + (side * local.x + up * local.z) * u_radius * keep;
  gl_Position = gl_ModelViewProjectionMatrix * vec4(world, 1.0);
  gl_ClipVertex = gl_ModelViewMatrix * vec4(world, 1.0);
  vNormal = normalize(gl_NormalMatrix * (side * n.x + up * n.z));
  vColour = mix(col0, col1, along);
  float distance = mix(x0.x, x1.x, along);
  vTexCoord = vec2(gl_MultiTexCoord0.x, distance / max(u_radius, 1e-3)) * u_uvScale;
}
