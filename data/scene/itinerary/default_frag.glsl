// Route bodies: the style's colour texture and material lit by the scene's first light and a
// headlight, times the curve point's colour and the style's opacity.
#version 130
uniform sampler2D u_diffTexture;
uniform vec3 u_diffuse;
uniform vec3 u_ambient;
uniform vec3 u_specular;
uniform vec3 u_emission;
uniform float u_shininess;
uniform float u_alpha;
uniform bool u_flat;
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
  if (vColour.a <= 0.0) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = normalize(gl_LightSource[0].position.xyz);
  float d = max(max(dot(n, light), 0.0), 0.7 * abs(n.z));
  vec3 lit = u_ambient + u_diffuse * d + u_emission;
  vec4 texel = texture2D(u_diffTexture, vTexCoord);
  vec3 rgb = min(lit, vec3(1.0)) * texel.rgb * vColour.rgb / 0.8;
  gl_FragColor = vec4(min(rgb, vec3(1.0)), texel.a * vColour.a * u_alpha);
}
