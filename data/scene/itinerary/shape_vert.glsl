// Route shapes: a copy of the style's model at each curve point, in the point's frame (x side,
// y along the line, z up), scaled by the line radius.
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

void main() {
  float row = float(gl_InstanceID) + 0.5;
  vec4 c0 = texture2DRect(u_matrixBuffer, vec2(0.5, row));
  vec4 c1 = texture2DRect(u_matrixBuffer, vec2(1.5, row));
  vec4 c2 = texture2DRect(u_matrixBuffer, vec2(2.5, row));
  vec4 c3 = texture2DRect(u_matrixBuffer, vec2(3.5, row));
  mat3 frame = mat3(c0.xyz, c1.xyz, c2.xyz);
  vec4 local = u_baseMatrix * gl_Vertex;
  vec3 world = c3.xyz + frame * local.xyz * u_radius;
  gl_Position = gl_ModelViewProjectionMatrix * vec4(world, 1.0);
  gl_ClipVertex = gl_ModelViewMatrix * vec4(world, 1.0);
  vNormal = normalize(gl_NormalMatrix * (frame * (u_baseNormalMatrix * gl_Normal)));
  vColour = vec4(c0.w, c1.w, c2.w, c3.w) * gl_Color;
  vTexCoord = gl_MultiTexCoord0.xy * u_uvScale;
}
