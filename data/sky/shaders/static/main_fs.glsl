// Drop shadow of the screen-fixed objects: the layer's coverage, softened over 3 x 3 texels,
// drawn black at the layer's strength.
#version 120
uniform sampler2D baseTexture;
uniform float alpha;
uniform float mult;
uniform float step_w;
uniform float step_h;
void main() {
  vec2 uv = gl_TexCoord[0].st;
  float a = 0.0;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) a += texture2D(baseTexture, uv + vec2(float(i) * step_w, float(j) * step_h)).a;
  a /= 9.0;
  gl_FragColor = vec4(vec3(mult), a * alpha);
}
