// Lens flare elements, drawn additively: picture x tint x tint strength x flare intensity.
#version 120
uniform sampler2D flareTexture;
uniform float intensity;
void main() {
  vec4 t = texture2D(flareTexture, gl_TexCoord[0].st);
  gl_FragColor = vec4(t.rgb * gl_Color.rgb * gl_Color.a * intensity, 1.0);
}
