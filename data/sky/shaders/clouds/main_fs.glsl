// Cloud tops seen from above: white in sunlight, warm near the terminator, dark at night,
// thinning towards the limb so the atmosphere's edge stays soft.
#version 120
uniform sampler2D rgb_texture;
uniform bool trans;
uniform float alpha;
uniform vec3 worldSunDir;
uniform vec3 worldCameraPos;
varying vec2 cloudUv;
varying vec3 worldNormal;
varying vec3 worldPos;
void main() {
  vec4 c = texture2D(rgb_texture, cloudUv);
  float cover = trans ? c.a : dot(c.rgb, vec3(0.3333));
  vec3 n = normalize(worldNormal);
  float sunCos = dot(n, normalize(worldSunDir));
  float light = smoothstep(-0.12, 0.22, sunCos);
  vec3 tint = mix(vec3(1.0, 0.7, 0.5), vec3(1.0), smoothstep(0.0, 0.15, sunCos));
  vec3 colour = (trans ? c.rgb : vec3(1.0)) * tint * (0.03 + 0.97 * light);
  float facing = abs(dot(n, normalize(worldCameraPos - worldPos)));
  gl_FragColor = vec4(colour, cover * alpha * smoothstep(0.0, 0.25, facing));
}
