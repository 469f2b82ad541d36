// Objects: texture times vertex colour, lit by the scene's first light and a soft headlight
// (so models never turn black on the night side), then the colour multiplier, the highlight
// addition and the object's opacity.
#version 120
uniform sampler2D diffuseTexture;
uniform float alpha;
uniform vec3 mult;
uniform vec3 add;
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = normalize(gl_LightSource[0].position.xyz);
  float sun = max(dot(n, light), 0.0);
  float head = max(n.z, 0.0);
  float shade = 0.35 + 0.65 * max(sun, 0.6 * head);
  vec4 texel = texture2D(diffuseTexture, vTexCoord);
  vec4 base = texel * vColour;
  gl_FragColor = vec4(base.rgb * shade * mult + add, base.a * alpha);
}
